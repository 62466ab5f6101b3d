// What the install and the uninstall do to the game folder, apart from the
// window: each is one transaction, so that either all of it happens or the
// folder is left as it was. The handlers add the window's part (buttons,
// progress, messages, the shortcut); tests drive these directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/installer_state.h"
#include "host/file_services.h"
#include "host/file_transaction.h"
#include "host/keep_alive.h"

struct PatchOutcome {
  // kNone when everything was done.
  FileFailure failure = FileFailure::kNone;
  // After a failure: what could not be put back as it was; empty when the
  // folder is as it was before.
  std::vector<std::string> notRestored;

  bool done() const { return failure == FileFailure::kNone; }
};

// The bytes the two payloads hold: what the install writes besides the
// archive's files.
std::uint64_t PayloadBytes();

// How the install unpacks the patch archive into the game folder, preparing
// its files in the transaction: what ExtractArchiveTo answers.
struct PatchExtraction {
  int (*extract)(const void* context, const std::string& archive, const std::string& destination,
                 FileTransaction& transaction);
  const void* context;
};

// The install in gameFolder (no trailing "\"): the video folder, a pause,
// the archive state.foundArchive, a pause, the stale patch.xp3 found with
// search (state.foundRemovable) to go, the two payloads; then all of it
// takes its place at once. keepAlive looks after the window through it all.
PatchOutcome InstallPatchFiles(const std::string& gameFolder, InstallerState& state, FileSearchHandle& search,
                               const PatchExtraction& extraction, const KeepAlive* keepAlive);

// The uninstall in gameFolder: the localised executable, the localised
// movie and the patch library, found with search, go together, with a pause
// after each of the first two. Nothing when the localised executable is not
// there: the patch counts as not installed.
std::optional<PatchOutcome> RemovePatchFiles(const std::string& gameFolder, InstallerState& state,
                                             FileSearchHandle& search, const KeepAlive* keepAlive);

// The install and the uninstall each wait twice on their way: after making
// the video folder and after the extraction, after taking the game
// executable and after the movie. Nothing on disk needs the waits; they are
// the pace at which the installer has always gone through its steps, which
// players watch, and the window stays alive through them.
constexpr int kPauseMilliseconds = 3000;
