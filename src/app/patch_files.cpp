/*
 * Performs the install and the uninstall on the game folder as one FileTransaction each, pausing
 * between steps through Delay with the caller's keepAlive. The install counts the payload bytes,
 * queues the video folder and runs the caller's extraction into the transaction. It then queues
 * removal of a stale file, writes both payloads and commits. The uninstall looks up three names
 * with one search handle and queues removal of each one found. Both report the transaction's
 * failure and the paths it could not restore.
 */
#include "app/patch_files.h"

#include <cstdint>

#include "assets/constant_pool.h"
#include "zip/extract.h"

namespace {

using pool::Text;

// Copies the transaction's failure and its unrestored paths into the result that the handlers
// read.
PatchOutcome OutcomeOf(const FileTransaction& transaction) { return {transaction.failure(), transaction.notRestored()}; }

}  // namespace

std::uint64_t PayloadBytes() {
  // The first size is widened to 64 bits before the addition, so the sum is done in 64 bits.
  return std::uint64_t{PoolBytes(pool::Bytes::PayloadGameExe).size} + PoolBytes(pool::Bytes::PayloadPatchDll).size;
}

PatchOutcome InstallPatchFiles(const std::string& gameFolder, InstallerState& state, FileSearchHandle& search,
                               const PatchExtraction& extraction, const KeepAlive* keepAlive) {
  FileTransaction transaction(keepAlive);
  // The extraction checks the room on the disk for its files and these.
  transaction.ExpectBytes(PayloadBytes());
  transaction.NeedDirectory(gameFolder + PoolText(Text::VideoDirectory));
  Delay(kPauseMilliseconds, keepAlive);
  const int extracted = extraction.extract(extraction.context, state.foundArchive,
                                           gameFolder + PoolText(Text::Backslash), transaction);
  // A cancelled extraction is a finished one; any other answer but
  // completion came with its reason.
  if (extracted != kExtractCompleted) transaction.Fail(FileFailure::kBadArchive);
  Delay(kPauseMilliseconds, keepAlive);
  state.foundRemovable = FindMatchingFile(gameFolder + PoolText(Text::StalePatchPath), search);
  if (!state.foundRemovable.empty()) transaction.Remove(gameFolder + PoolText(Text::Backslash) + state.foundRemovable);
  const struct {
    Text path;
    pool::Bytes payload;
  } payloads[] = {{Text::GameExePath, pool::Bytes::PayloadGameExe}, {Text::PatchDllPath, pool::Bytes::PayloadPatchDll}};
  // Once the transaction has failed, no further payload is written, so a bad archive or a failed
  // first write stops the writing.
  for (const auto& [path, payload] : payloads)
    if (!transaction.failed())
      WriteBytesToFile(gameFolder + PoolText(path), {PoolBytes(payload)}, transaction, keepAlive);
  transaction.Commit();
  return OutcomeOf(transaction);
}

std::optional<PatchOutcome> RemovePatchFiles(const std::string& gameFolder, InstallerState& state,
                                             FileSearchHandle& search, const KeepAlive* keepAlive) {
  state.foundPatchDll = FindMatchingFile(gameFolder + PoolText(Text::PatchDllPath), search);
  state.foundGameExe = FindMatchingFile(gameFolder + PoolText(Text::GameExePath), search);
  state.foundRemovable = FindMatchingFile(gameFolder + PoolText(Text::MoviePath), search);
  // Returning before any transaction is made leaves the folder untouched when the localised
  // executable is missing.
  if (state.foundGameExe.empty()) return std::nullopt;
  FileTransaction transaction(keepAlive);
  transaction.Remove(gameFolder + PoolText(Text::Backslash) + state.foundGameExe);
  Delay(kPauseMilliseconds, keepAlive);
  // A name that was not found has nothing to remove.
  if (!state.foundRemovable.empty())
    transaction.Remove(gameFolder + PoolText(Text::VideoDirectoryJoint) + state.foundRemovable);
  Delay(kPauseMilliseconds, keepAlive);
  if (!state.foundPatchDll.empty()) transaction.Remove(gameFolder + PoolText(Text::Backslash) + state.foundPatchDll);
  transaction.Commit();
  return OutcomeOf(transaction);
}
