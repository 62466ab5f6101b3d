/*
 * Asks the file transaction for each missing directory level: one path by testing every backslash
 * prefix on disk, or a destination's relative levels by recursion, remembering each so it is asked
 * once.
 */
#include "zip/directories.h"

#include <windows.h>

#include "host/platform_files.h"
#include "host/text.h"

void CreateDirectoryChain(const std::string& path, FileTransaction& transaction) {
  std::string chain = path;
  if (!text::EndsWithBackslash(chain)) chain += '\\';
  // Steps by whole characters, so a GBK trail byte 0x5C never ends a level.
  for (std::size_t i = 0; i < chain.size(); i += text::CharLengthAt(chain, i)) {
    if (chain[i] != '\\') continue;
    std::string level = chain.substr(0, i + 1);
    if (platform_files::Attributes(level) == INVALID_FILE_ATTRIBUTES) transaction.NeedDirectory(level);
  }
}

void DestinationDirectories::Make(std::string_view relative) {
  if (relative.empty() || known_.contains(relative)) return;
  // A known level needs no look at its parents.
  std::size_t cut = text::FindLastBackslash(relative);
  // Parents go first, so outer directories are requested before inner ones.
  if (cut != std::string_view::npos) Make(relative.substr(0, cut));
  std::string level = root_;
  level += relative;
  transaction_.NeedDirectory(level);
  known_.emplace(relative);
}
