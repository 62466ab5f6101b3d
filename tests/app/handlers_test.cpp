// The installer's handlers on the real form, with the message box and the
// pauses observed through their seams. This program lives in a folder of its
// own, which is its run directory: the game folder of these tests.
#include "app/handlers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/form_ids.h"
#include "app/program_types.h"
#include "assets/constant_pool.h"
#include "assets/form_block.h"
#include "form/engine/engine_start.h"
#include "form/engine/loader.h"
#include "host/file_services.h"
#include "host/platform_files.h"
#include "host/message_box.h"
#include "installer_driver.h"
#include "support/disk_tree.h"
#include "support/scratch.h"

namespace {

using pool::Text;
using testing_support::Exists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// Everything the handlers did that a player would notice, in order.
std::vector<std::string> happened;

bool ButtonsEnabled() {
  bool all = true;
  for (UnitId b : form_ids::kButtons)
    all &= IsWindowEnabled(GetUnitObject(form_ids::kStartWindow, b).hwnd) != FALSE;
  return all;
}

int RecordBox(const char* text, const char* caption, UINT flags) {
  char line[64];
  std::snprintf(line, sizeof line, " flags=%#x buttons=%s shortcut=%s", flags, ButtonsEnabled() ? "on" : "off",
                Exists(installer_driver::DesktopShortcut()) ? "yes" : "no");
  happened.push_back(std::string("box ") + caption + "|" + text + line);
  return IDOK;
}

void RecordDelay(DWORD milliseconds, const KeepAlive*) { happened.push_back("delay " + std::to_string(milliseconds)); }

// A message box as RecordBox writes it down: the pool's caption and text,
// then what else was seen.
std::string Box(Text caption, const std::string& text, const char* rest) {
  return "box " + std::string(PoolText(caption)) + "|" + text + rest;
}
std::string Box(Text caption, Text text, const char* rest) { return Box(caption, PoolText(text), rest); }

// The message for cause, saying that the game folder is unchanged.
std::string Unchanged(Text cause) { return std::string(PoolText(cause)) + PoolText(Text::UnchangedNote); }

// A failed install: the two pauses, then the failure message for its cause,
// saying that the game folder is unchanged, while the buttons are off, and
// no shortcut.
std::vector<std::string> InstallFailed(Text cause) {
  return {"delay 3000", "delay 3000",
          Box(Text::ErrorCaption, Unchanged(cause), " flags=0x2010 buttons=off shortcut=no")};
}

std::string Game(const char* name) { return GetRunDirectory() + "\\" + name; }

void WritePatchArchive() {
  ASSERT_TRUE(installer_driver::WriteArchive(
      Game("dt.bin"), {{"video/brivanop_chs.wmv", "movie"}, {"data/", "", true}, {"data/scenario.txt", "script"}}));
}

class Handlers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetMessageBoxSeam({&RecordBox});
    SetDelaySeam({&RecordDelay});
    InitializeRuntime(InstallerCode(), ProgramUnitTypes(), FormDescriptionBlock());
    WriteWholeFile(Game("evimage.xp3"), "game data");
    WritePatchArchive();
    LoadStartWindow(form_ids::kStartWindow);
  }
  // The payloads are i386 images whatever the build: none stays among the
  // build's own executables.
  static void TearDownTestSuite() {
    DeleteFileA(Game("brivan_chs.exe").c_str());
    DeleteFileA(Game("KrkrUniversalPatch.dll").c_str());
  }
  void SetUp() override {
    happened.clear();
    DeleteFileW(installer_driver::DesktopShortcut().c_str());
  }
};

TEST_F(Handlers, StartUpShowsTheWindowInTheGameFolder) {
  EXPECT_TRUE(IsWindowVisible(GetUnitObject(form_ids::kStartWindow, 0).hwnd));
}

TEST_F(Handlers, InstallRunsItsStepsInOrder) {
  WriteWholeFile(Game("patch.xp3"), "stale");
  OnInstallClicked();
  const std::vector<std::string> expected = {
      "delay 3000", "delay 3000",
      Box(Text::InstalledCaption, Text::InstalledMessage, " flags=0x2040 buttons=off shortcut=no")};
  EXPECT_EQ(happened, expected);
  EXPECT_TRUE(ButtonsEnabled());
  EXPECT_TRUE(Exists(installer_driver::DesktopShortcut()));
  EXPECT_FALSE(Exists(Game("patch.xp3")));
  EXPECT_TRUE(Exists(Game("brivan_chs.exe")));
}

TEST_F(Handlers, UninstallRemovesWhatInstallBroughtAndReportsWhatItCouldNot) {
  OnInstallClicked();
  happened.clear();
  // The game running holds its executable.
  HANDLE game = CreateFileA(Game("brivan_chs.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  OnUninstallClicked();
  CloseHandle(game);
  std::vector<std::string> expected = {
      "delay 3000", "delay 3000",
      Box(Text::ErrorCaption, Unchanged(Text::UninstallFailedMessage), " flags=0x2010 buttons=off shortcut=yes")};
  EXPECT_EQ(happened, expected);
  // None of the three went.
  for (const char* kept : {"brivan_chs.exe", "KrkrUniversalPatch.dll", "video\\brivanop_chs.wmv"})
    EXPECT_TRUE(Exists(Game(kept))) << kept;

  happened.clear();
  OnUninstallClicked();
  expected = {"delay 3000", "delay 3000",
              Box(Text::UninstalledCaption, Text::UninstalledMessage, " flags=0x2040 buttons=off shortcut=yes")};
  EXPECT_EQ(happened, expected);
  EXPECT_FALSE(Exists(Game("brivan_chs.exe")));
  EXPECT_FALSE(Exists(Game("KrkrUniversalPatch.dll")));
  // Uninstall leaves the shortcut, as it leaves the rest of the patch.
  EXPECT_TRUE(Exists(installer_driver::DesktopShortcut()));

  happened.clear();
  OnUninstallClicked();
  expected = {Box(Text::ErrorCaption, Text::NotInstalledMessage, " flags=0x2040 buttons=off shortcut=yes")};
  EXPECT_EQ(happened, expected);
  EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(Handlers, AFailedExtractionGetsNoSuccessAndNoShortcut) {
  WriteWholeFile(Game("dt.bin"), std::string("PK\x03\x04", 4) + std::string(60, '\x01'));
  OnInstallClicked();
  EXPECT_EQ(happened, InstallFailed(Text::BadArchiveMessage));
  EXPECT_FALSE(Exists(installer_driver::DesktopShortcut()));
  WritePatchArchive();
}

TEST_F(Handlers, ADirectoryWhereThePatchLibraryGoesFailsTheInstall) {
  DeleteFileA(Game("KrkrUniversalPatch.dll").c_str());
  ASSERT_TRUE(CreateDirectoryA(Game("KrkrUniversalPatch.dll").c_str(), nullptr));
  const std::map<std::string, std::string> before = testing_support::FileContentsUnder(GetRunDirectory());
  OnInstallClicked();
  EXPECT_EQ(happened, InstallFailed(Text::InstallFailedMessage));
  EXPECT_FALSE(Exists(installer_driver::DesktopShortcut()));
  EXPECT_TRUE(testing_support::IsDirectory(Game("KrkrUniversalPatch.dll")));
  // Nothing of the install stays.
  EXPECT_TRUE(testing_support::FileContentsUnder(GetRunDirectory()) == before);
  RemoveDirectoryA(Game("KrkrUniversalPatch.dll").c_str());
}

// The success is told first; a shortcut that cannot be made is told after it.
TEST_F(Handlers, AShortcutThatCannotBeMadeIsToldAfterTheSuccess) {
  ASSERT_TRUE(CreateDirectoryW(installer_driver::DesktopShortcut().c_str(), nullptr));
  OnInstallClicked();
  RemoveDirectoryW(installer_driver::DesktopShortcut().c_str());
  const std::vector<std::string> expected = {
      "delay 3000", "delay 3000",
      Box(Text::InstalledCaption, Text::InstalledMessage, " flags=0x2040 buttons=off shortcut=yes"),
      Box(Text::HintCaption, Text::ShortcutFailedMessage, " flags=0x2040 buttons=off shortcut=yes")};
  EXPECT_EQ(happened, expected);
  EXPECT_TRUE(ButtonsEnabled());
}

// Every move from the second on is refused, so that the undo cannot bring
// back what the first one took aside.
int movesSeen = 0;
BOOL WINAPI RefuseMovesAfterTheFirst(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (++movesSeen < 2) return MoveFileExW(from, to, flags);
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// What an undo cannot put back is named, and the folder is not called
// unchanged.
TEST_F(Handlers, WhatTheUndoCouldNotPutBackIsNamed) {
  OnInstallClicked();
  happened.clear();
  platform_files::FileCalls refusing = platform_files::SystemFileCalls();
  refusing.moveFileEx = &RefuseMovesAfterTheFirst;
  const platform_files::FileCalls previous = platform_files::SetFileCalls(refusing);
  OnInstallClicked();
  platform_files::SetFileCalls(previous);
  // The movie, the first file replaced, stays aside.
  const std::string named = std::string(PoolText(Text::AccessDeniedMessage)) + PoolText(Text::NotRestoredNote) +
                            "\r\n" + Game("video\\brivanop_chs.wmv");
  const std::vector<std::string> expected = {"delay 3000", "delay 3000",
                                             Box(Text::ErrorCaption, named, " flags=0x2010 buttons=off shortcut=yes")};
  EXPECT_EQ(happened, expected);
  EXPECT_FALSE(Exists(Game("video\\brivanop_chs.wmv")));

  // The next install sweeps up what was left aside and completes.
  happened.clear();
  OnInstallClicked();
  EXPECT_EQ(happened.size(), 3u);
  EXPECT_EQ(ReadWholeFile(Game("video\\brivanop_chs.wmv")), "movie");
  EXPECT_EQ(testing_support::TemporaryNamesUnder(GetRunDirectory()), std::vector<std::string>{});
}

}  // namespace
