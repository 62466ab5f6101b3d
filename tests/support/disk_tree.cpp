/*
 * Walks a directory tree through FindFirstFileW, keying each entry by its relative path with "/"
 * separators and its name in the GBK superset, then adds file bytes and builds summaries from
 * them. ReadTree lists the whole tree first, taking attributes and times from the search data, and
 * opens files only afterwards, so reading cannot move access times already recorded. TreeFacts and
 * TemporaryNamesUnder both go through ReadTree, so they read every file's bytes too.
 */
#include "support/disk_tree.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "host/wide_text.h"
#include "support/scratch.h"

namespace testing_support {

namespace {

// FILETIME counts 100 ns ticks since 1601, and the constant is that count at 1970-01-01.
// Subtracting it and dividing by 10^7 gives Unix seconds, truncated toward zero.
std::int64_t UnixSeconds(const FILETIME& time) {
  constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;
  auto value = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (value - kUnixEpochIn100ns) / 10000000;
}

void ListTree(const std::string& root, const std::string& relative, std::map<std::string, DiskItem>& tree) {
  std::string directory = relative.empty() ? root : root + "\\" + relative;
  WIN32_FIND_DATAW data;
  HANDLE search =
      FindFirstFileW(text::WideFromGbkSuperset(directory + "\\*").value_or(std::wstring()).c_str(), &data);
  // A directory that cannot be searched, or a path the superset refuses (which becomes an empty
  // wide path), adds nothing.
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> subdirectories;
  do {
    // A name with no superset spelling is recorded as "?".
    std::string name = text::GbkSupersetFromWide(data.cFileName).value_or("?");
    if (name == "." || name == "..") continue;
    std::string path = relative.empty() ? name : relative + "/" + name;
    DiskItem& item = tree[path];
    item.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    item.attributes = data.dwFileAttributes;
    item.modified = UnixSeconds(data.ftLastWriteTime);
    item.accessed = UnixSeconds(data.ftLastAccessTime);
    if (item.directory) subdirectories.push_back(path);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  // Recursion starts only after FindClose, so no search handle stays open while deeper levels are
  // listed.
  for (const std::string& path : subdirectories) ListTree(root, path, tree);
}

}  // namespace

std::map<std::string, DiskItem> ReadTree(const std::string& root) {
  std::map<std::string, DiskItem> tree;
  ListTree(root, "", tree);
  for (auto& [path, item] : tree) {
    if (item.directory) continue;
    // Rebuilds the Windows path: under C:\r, "a/b.txt" becomes C:\r\a\b.txt.
    std::string windowsPath = root;
    // "/" is never the second byte of a double-byte character.
    for (char c : "\\" + path) windowsPath += c == '/' ? '\\' : c;
    // ReadWholeFile throws when a file cannot be opened, for example if it vanished after listing.
    item.contents = ReadWholeFile(windowsPath);
  }
  return tree;
}

std::map<std::string, std::string> TreeFacts(const std::string& root) {
  std::map<std::string, std::string> facts;
  for (const auto& [path, item] : ReadTree(root)) {
    if (item.directory) {
      facts[path] = "<directory>";
      continue;
    }
    // Up to 64 bytes stand as they are; longer contents become, e.g., "1000 bytes #" plus a
    // std::hash value, which only needs to match within one run.
    std::string text = item.contents.size() <= 64 ? item.contents
                                                  : std::to_string(item.contents.size()) + " bytes #" +
                                                        std::to_string(std::hash<std::string>{}(item.contents));
    // %#lx prints the attributes in hex with a 0x prefix; the access time is left out on purpose.
    char times[64];
    std::snprintf(times, sizeof times, " modified=%lld attributes=%#lx", static_cast<long long>(item.modified),
                  static_cast<unsigned long>(item.attributes));
    facts[path] = text + times;
  }
  return facts;
}

std::vector<std::string> TemporaryNamesUnder(const std::string& root) {
  std::vector<std::string> found;
  for (const auto& [path, item] : ReadTree(root))
    if (path.substr(path.rfind('/') + 1).starts_with("~vz")) found.push_back(path);
  return found;
}

}  // namespace testing_support
