// What a directory holds on disk, read back through the platform's own
// listing: names as FindFirstFileW gives them, in the program's own spelling
// (the GBK superset), kinds, attributes, times and bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

namespace testing_support {

struct DiskItem {
  bool directory = false;
  std::string contents;
  DWORD attributes = 0;
  // Seconds since 1970-01-01 UTC.
  std::int64_t modified = 0;
  std::int64_t accessed = 0;
};

// Everything below root by relative path with "/" separators. Times and
// attributes are all taken before any file is read, since reading moves
// access times.
std::map<std::string, DiskItem> ReadTree(const std::string& root);

// What a player could tell apart below root, by path, to compare a folder
// before and after: a file's bytes (long ones by size and hash, so that a
// difference prints short), modification time and attributes; a directory
// by its name alone. Access times move with reading, and a directory's own
// time with every name added to it or taken away.
std::map<std::string, std::string> TreeFacts(const std::string& root);

// The installer's temporary names below root (files whose names begin with
// "~vz"), as a change that was cut short would leave them.
std::vector<std::string> TemporaryNamesUnder(const std::string& root);

}  // namespace testing_support
