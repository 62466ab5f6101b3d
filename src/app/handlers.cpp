#include "app/handlers.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/form_ids.h"
#include "app/install_progress.h"
#include "app/installer_state.h"
#include "app/patch_files.h"
#include "assets/constant_pool.h"
#include "button_skin/visual_style.h"
#include "form/engine/busy_window.h"
#include "form/engine/loader.h"
#include "form/engine/properties.h"
#include "form/units/zip_unit.h"
#include "host/file_services.h"
#include "host/message_box.h"
#include "host/open_url.h"
#include "host/shortcut.h"
#include "host/special_folders.h"

namespace {

using pool::Text;

constexpr UINT kExclamation = MB_ICONEXCLAMATION;  // 48
constexpr UINT kInformation = MB_ICONINFORMATION;  // 64
constexpr UINT kError = MB_ICONHAND;               // 16

std::string RunPath(Text constant) { return GetRunDirectory() + PoolText(constant); }

void Tell(Text message, UINT flags, Text caption) {
  ShowMessageBox(MessageValue::FromText(PoolText(message)), flags, PoolText(caption));
}

// Buttons are disabled in the order 按钮1, 按钮2, 按钮3 and enabled likewise.
void SetButtonsDisabled(bool disabled) {
  for (UnitId button : form_ids::kButtons)
    WriteUnitProperty(form_ids::kStartWindow, button, kPropertyDisabled, -1, disabled ? 1 : 0, 0);
}

// The first line of the message for a failure, by what the player can do.
Text FailureMessage(FileFailure failure) {
  switch (failure) {
    case FileFailure::kBadArchive: return Text::BadArchiveMessage;
    case FileFailure::kNoSpace: return Text::NoSpaceMessage;
    case FileFailure::kHeld: return Text::FileHeldMessage;
    case FileFailure::kAccessDenied: return Text::AccessDeniedMessage;
    default: return Text::InstallFailedMessage;
  }
}

// message, then whether the game folder was left as it was, or what in it
// could not be put back.
void TellFailure(Text message, const PatchOutcome& outcome) {
  std::string text = PoolText(message);
  if (outcome.notRestored.empty()) {
    text += PoolText(Text::UnchangedNote);
  } else {
    text += PoolText(Text::NotRestoredNote);
    for (const std::string& path : outcome.notRestored) text += "\r\n" + path;
  }
  ShowMessageBox(MessageValue::FromText(std::move(text)), kError, PoolText(Text::ErrorCaption));
}

// The ZIP unit of the start window unpacks the archive, raising its progress
// event as it goes.
int ExtractWithZipUnit(const void* keepAlive, const std::string& archive, const std::string& destination,
                       FileTransaction& transaction) {
  return ExtractArchive(GetUnitObject(form_ids::kStartWindow, form_ids::kZipUnit), archive, destination,
                        static_cast<const KeepAlive*>(keepAlive), &transaction);
}

void RejectAndEnd(Text message) {
  Tell(message, kExclamation, Text::NotFoundCaption);
  DestroyUnit(UnitReference{form_ids::kStartWindow, form_ids::kWindowUnit, form_ids::kWindowType});
}

// The program's routines take no arguments and give no reply.
template <void (*Routine)()>
EventReply Run(const std::int32_t*, std::uint32_t) {
  Routine();
  return {};
}

#define VELMORA_ROUTINE_ENTRY(name, offset) ProgramRoutine{offset, &Run<&name>},
const ProgramRoutine kRoutines[] = {VELMORA_PROGRAM_ROUTINES(VELMORA_ROUTINE_ENTRY)};
#undef VELMORA_ROUTINE_ENTRY

}  // namespace

const ProgramCode& InstallerCode() {
  static const ProgramCode code{kProgramCodeImage, kRoutines, std::size(kRoutines)};
  return code;
}

// The window's created event: checks that the installer sits in the game's
// directory, then shows the window or explains and ends.
void OnWindowCreated() {
  FileSearchHandle search;
  InstallerState& state = Installer();
  SetVisualStyle(kNavyScheme);
  state.foundArchive = FindMatchingFile(RunPath(Text::ArchivePath), search);
  state.foundImageArchive = FindMatchingFile(RunPath(Text::ImageArchivePath), search);
  if (state.foundArchive.empty())
    RejectAndEnd(Text::ArchiveMissing);
  else if (state.foundImageArchive.empty())
    RejectAndEnd(Text::ImageArchiveMissing);
  else
    WriteUnitProperty(form_ids::kStartWindow, form_ids::kWindowUnit, kPropertyVisible, -1, 1, 0);
  CloseFileSearch(search);
}

void OnInstallClicked() {
  FileSearchHandle search;
  InstallerState& state = Installer();
  SetButtonsDisabled(true);
  InstallProgress progress(PayloadBytes());
  const PatchOutcome outcome =
      InstallPatchFiles(GetRunDirectory(), state, search,
                        PatchExtraction{&ExtractWithZipUnit, progress.keepAlive()},
                        progress.keepAlive());
  progress.Finish();
  // Only a complete installation is called a success and gets its shortcut.
  if (outcome.done()) {
    Tell(Text::InstalledMessage, kInformation, Text::InstalledCaption);
    if (!CreateShortcut(GetSpecialDirectory(kDesktopDirectory) + PoolText(Text::ShortcutName),
                        RunPath(Text::GameExePath), std::string(PoolText(Text::ShortcutDescription)), std::nullopt,
                        RunPath(Text::Backslash)))
      Tell(Text::ShortcutFailedMessage, kInformation, Text::HintCaption);
  } else {
    TellFailure(FailureMessage(outcome.failure), outcome);
  }
  SetButtonsDisabled(false);
  CloseFileSearch(search);
}

void OnUninstallClicked() {
  FileSearchHandle search;
  InstallerState& state = Installer();
  SetButtonsDisabled(true);
  BusyWindow busy(form_ids::kStartWindow);
  // A file that is still there (the game running, access denied) keeps the
  // others where they are, and the player is told so.
  const std::optional<PatchOutcome> outcome = RemovePatchFiles(GetRunDirectory(), state, search, busy.keepAlive());
  if (!outcome)
    Tell(Text::NotInstalledMessage, kInformation, Text::ErrorCaption);
  else if (outcome->done())
    Tell(Text::UninstalledMessage, kInformation, Text::UninstalledCaption);
  else
    TellFailure(Text::UninstallFailedMessage, *outcome);
  SetButtonsDisabled(false);
  CloseFileSearch(search);
}

void OnForumClicked() { OpenWebAddress(std::string(PoolText(Text::ForumAddress))); }
