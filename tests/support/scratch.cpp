/*
 * Makes scratch directories and lists, reads, writes and removes files through Win32 calls,
 * converting names between the GBK superset and UTF-16 so that names beyond GBK are reached.
 * ScratchDirectory makes a uniquely named folder and passes it to RemoveTree when destroyed.
 * NamesIn is the one listing step: RemoveTree and FilesUnder recurse through it, and
 * FileContentsUnder reads what FilesUnder returns. Exists for std::string, IsDirectory and
 * WriteWholeFile use the narrow A calls, which read bytes in the system's code page instead.
 */
#include "support/scratch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/wide_text.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace testing_support {

namespace {

// GetTempPathA ends its path with a backslash, which is dropped because callers append names
// starting with "\". On failure it returns 0, and the root is empty.
std::string TempRoot() {
#ifdef _WIN32
  char buffer[MAX_PATH + 1] = {};
  DWORD n = GetTempPathA(MAX_PATH, buffer);
  std::string root(buffer, n);
  if (!root.empty() && root.back() == '\\') root.pop_back();
  return root;
#else
  // TMPDIR, or /tmp when it is unset or empty, goes through HostPath to get backslash separators.
  const char* tmp = std::getenv("TMPDIR");
  return HostPath(tmp && *tmp ? tmp : "/tmp");
#endif
}

int ProcessId() {
#ifdef _WIN32
  return static_cast<int>(GetCurrentProcessId());
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace

ScratchDirectory::ScratchDirectory() : ScratchDirectory(TempRoot()) {}

// The atomic static counter gives every instance in the process its own number, and the process id
// keeps parallel processes apart. For example, C:\tmp, pid 42 and counter 3 give
// C:\tmp\velmora-test-42-3. Each failed create tries the next number, and after 100 failures the
// constructor throws.
ScratchDirectory::ScratchDirectory(const std::string& parent) {
  static std::atomic<int> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "\\velmora-test-%d-%d", ProcessId(), counter++);
    path_ = parent + name;
    if (CreateDirectoryA(path_.c_str(), nullptr)) return;
  }
  throw std::runtime_error("cannot create a scratch directory in " + parent);
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(path_); }

namespace {

// Paths in the program's own spelling, the GBK superset, to and from the
// wide functions, so that names beyond GBK are found, read and removed too.
std::wstring Wide(const std::string& path) { return text::WideFromGbkSuperset(path).value_or(std::wstring()); }

// The names in directory, without "." and "..", each with whether it is a
// directory.
std::vector<std::pair<std::string, bool>> NamesIn(const std::string& directory) {
  std::vector<std::pair<std::string, bool>> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(Wide(directory + "\\*").c_str(), &data);
  // A directory that cannot be searched yields no names; a name with no superset spelling comes
  // back as "?".
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = text::GbkSupersetFromWide(data.cFileName).value_or("?");
    if (name != "." && name != "..") names.emplace_back(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return names;
}

}  // namespace

// A missing path returns at once. Errors are otherwise ignored, so whatever cannot be removed
// stays.
void RemoveTree(const std::string& path) {
  const std::wstring wide = Wide(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // Clears read-only and other attributes first, since deleting a read-only file fails.
  SetFileAttributesW(wide.c_str(), (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY
                                                                           : FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileW(wide.c_str());
    return;
  }
  // Children go first, because RemoveDirectoryW removes only empty directories.
  for (const auto& [name, directory] : NamesIn(path)) RemoveTree(path + "\\" + name);
  RemoveDirectoryW(wide.c_str());
}

// The top-level sort covers the prefixed names from every depth, so the whole result is in byte
// order. Empty directories contribute nothing.
std::vector<std::string> FilesUnder(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& [name, directory] : NamesIn(root)) {
    if (!directory) {
      files.push_back(name);
      continue;
    }
    for (const std::string& inner : FilesUnder(root + "\\" + name)) files.push_back(name + "\\" + inner);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::map<std::string, std::string> FileContentsUnder(const std::string& root) {
  std::map<std::string, std::string> contents;
  for (const std::string& file : FilesUnder(root)) contents[file] = ReadWholeFile(root + "\\" + file);
  return contents;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// Reads 64 KiB chunks until ReadFile fails or reports 0 bytes at end of file, then closes the
// handle.
std::string ReadAndClose(HANDLE file) {
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  // Sharing only for reading, so opening fails while another handle has the file open for writing.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  return ReadAndClose(file);
}

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  return ReadAndClose(file);
}

// CREATE_ALWAYS truncates an existing file. Empty bytes skip WriteFile and leave an empty file. A
// short write throws after the handle is closed.
void WriteWholeFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD done = 0;
  bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                              done == bytes.size());
  CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

// Only separators change, and the Win32 build adds "Z:": /home/b/x becomes Z:\home\b\x there and
// \home\b\x natively.
std::string HostPath(const std::string& unixPath) {
  std::string out;
#ifdef _WIN32
  out = "Z:";
#endif
  for (char c : unixPath) out += c == '/' ? '\\' : c;
  return out;
}

}  // namespace testing_support
