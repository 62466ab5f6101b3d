/*
 * Each function here converts its paths from the GBK superset to UTF-16 with WidePath, calls the
 * matching kernel32 function through the `calls` table, and turns any name the platform returns
 * back into the superset. A path that cannot be converted fails the call before the table is used,
 * leaving ERROR_NO_UNICODE_TRANSLATION as the last error. Tests swap the table with SetFileCalls,
 * which lets them fail, count or redirect disk operations. ChangeDirectory calls
 * SetCurrentDirectoryW directly rather than through the table.
 */
#include "host/platform_files.h"

#include <cwchar>

#include "host/wide_text.h"

namespace platform_files {

namespace {

// Every call below reads this table at the moment it runs, so a replacement set with SetFileCalls
// affects the very next call. It starts out holding the system's own functions.
FileCalls calls = SystemFileCalls();

// The longest path the wide functions take, in UTF-16 units.
constexpr DWORD kLongestPath = 32768;

// A path in UTF-16, or nothing (with the platform's error for a name it
// cannot translate) when the bytes are not valid in the GBK superset.
std::optional<std::wstring> WidePath(const std::string& path) {
  std::optional<std::wstring> wide = text::WideFromGbkSuperset(path);
  // Setting the error here means a caller that reads GetLastError sees the translation failure,
  // not an error left over from some earlier call.
  if (!wide) SetLastError(ERROR_NO_UNICODE_TRANSLATION);
  return wide;
}

void Take(const WIN32_FIND_DATAW& data, FoundEntry& entry) {
  entry.attributes = data.dwFileAttributes;
  // cFileName is a MAX_PATH array, so wcsnlen never reads past it. The name is nothing when it has
  // no form in the superset, and Sweep skips such entries.
  entry.name = text::GbkSupersetFromWide(std::wstring_view(data.cFileName, wcsnlen(data.cFileName, MAX_PATH)));
}

}  // namespace

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  std::optional<std::wstring> wide = WidePath(path);
  if (!wide) return INVALID_HANDLE_VALUE;
  return calls.createFile(wide->c_str(), access, share, nullptr, disposition, flags, nullptr);
}

DWORD Attributes(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  return wide ? calls.getFileAttributes(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool SetAttributes(const std::string& path, DWORD attributes) {
  std::optional<std::wstring> wide = WidePath(path);
  return wide && calls.setFileAttributes(wide->c_str(), attributes) != FALSE;
}

bool NewDirectory(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  return wide && calls.createDirectory(wide->c_str(), nullptr) != FALSE;
}

bool RemoveEmptyDirectory(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  return wide && calls.removeDirectory(wide->c_str()) != FALSE;
}

bool Delete(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  return wide && calls.deleteFile(wide->c_str()) != FALSE;
}

bool Move(const std::string& from, const std::string& to) {
  std::optional<std::wstring> wideFrom = WidePath(from);
  // The destination is converted only when the source converted, and either failure leaves the
  // same error, so the move function is not called.
  std::optional<std::wstring> wideTo = wideFrom ? WidePath(to) : std::nullopt;
  return wideTo && calls.moveFileEx(wideFrom->c_str(), wideTo->c_str(), 0) != FALSE;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
  std::optional<std::wstring> wideFrom = WidePath(from);
  std::optional<std::wstring> wideTo = wideFrom ? WidePath(to) : std::nullopt;
  return wideTo && calls.moveFileEx(wideFrom->c_str(), wideTo->c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool Write(HANDLE file, const void* bytes, DWORD size) {
  DWORD written = 0;
  // When WriteFile itself fails, its own last error is left as it is for FailureFromError to read.
  if (!calls.writeFile(file, bytes, size, &written, nullptr)) return false;
  // A short write with no error of its own is a full disk.
  if (written != size) SetLastError(ERROR_DISK_FULL);
  return written == size;
}

bool SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info) {
  return calls.setFileInformationByHandle(file, FileBasicInfo, &info, sizeof info) != FALSE;
}

std::optional<std::uint64_t> FreeBytes(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  ULARGE_INTEGER available{};
  // The first output is the space available to this caller, which can be less than the volume's
  // total free space when quotas apply.
  if (!wide || !calls.getDiskFreeSpaceEx(wide->c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

bool ChangeDirectory(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  return wide && SetCurrentDirectoryW(wide->c_str()) != FALSE;
}

std::string ModulePath() {
  // A buffer the path does not fit gets it cut short, and its directory
  // part would name the wrong place: a larger one is tried instead, up to
  // the longest path there is.
  for (DWORD size = MAX_PATH; size <= kLongestPath; size *= 2) {
    std::wstring path(size, L'\0');
    // When the buffer is too small, GetModuleFileNameW fills it and returns its size. Only a
    // length below size proves the path is whole.
    DWORD length = calls.moduleFileName(nullptr, path.data(), size);
    if (length == 0) return {};
    if (length < size) return text::GbkSupersetFromWide(std::wstring_view(path.data(), length)).value_or(std::string());
  }
  return {};
}

HANDLE FindFirst(const std::string& pattern, FoundEntry& entry) {
  std::optional<std::wstring> wide = WidePath(pattern);
  if (!wide) return INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data;
  HANDLE search = calls.findFirstFile(wide->c_str(), &data);
  // entry is filled only on success; after a failure it keeps whatever it held before.
  if (search != INVALID_HANDLE_VALUE) Take(data, entry);
  return search;
}

bool FindNext(HANDLE search, FoundEntry& entry) {
  WIN32_FIND_DATAW data;
  // Any failure, including running out of entries, ends the loop, and entry keeps the last name it
  // was given.
  if (!calls.findNextFile(search, &data)) return false;
  Take(data, entry);
  return true;
}

FileCalls SystemFileCalls() {
  return FileCalls{&CreateFileW,       &WriteFile,        &SetFileInformationByHandle,
                   &GetFileAttributesW, &SetFileAttributesW, &CreateDirectoryW,
                   &RemoveDirectoryW,  &DeleteFileW,      &MoveFileExW,
                   &FindFirstFileW,    &FindNextFileW,    &GetDiskFreeSpaceExW,
                   &GetModuleFileNameW};
}

FileCalls SetFileCalls(FileCalls replacement) {
  // The previous table is returned so that a test can put it back when it is done.
  FileCalls previous = calls;
  calls = replacement;
  return previous;
}

}  // namespace platform_files
