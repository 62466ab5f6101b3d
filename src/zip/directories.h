// The directories of a path, level by level, asked of the extraction's
// transaction, which makes them before the first file goes into them and
// removes them again when it is undone. Both work on characters of GBK: a
// 0x5C second byte is not a separator.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "host/file_transaction.h"

// Asks for each missing level of path (with or without a trailing "\"), from
// the first level on; levels that exist, such as the drive root, are passed
// over.
void CreateDirectoryChain(const std::string& path, FileTransaction& transaction);

// The directories below one extraction's destination. Archives from
// Explorer, Compress-Archive, jar tools and "zip -D" list no directory
// entries, so every level a target needs is made here, once: a level made or
// found is remembered for the rest of the extraction, and under Wine every
// file-system call is a round trip to the server.
class DestinationDirectories {
 public:
  // root is the destination, ending in "\".
  DestinationDirectories(std::string root, FileTransaction& transaction)
      : root_(std::move(root)), transaction_(transaction) {}

  // Asks for every level of relative (below the root, "\" separators, no
  // trailing one; empty for the root itself). A level that is there already
  // counts as made, even if a file is in its place: writing into it fails
  // then.
  void Make(std::string_view relative);

 private:
  std::string root_;
  FileTransaction& transaction_;
  std::set<std::string, std::less<>> known_;
};
