// A system that lacks one of the functions the installer binds at start-up:
// a test image that also binds a function no system has, started in a game
// folder, tells the player which function is missing and ends with status
// -1 before its window shows and before it has touched the game folder or
// the desktop.
#include <gtest/gtest.h>

#include <string>

#include "installer_driver.h"
#include "support/scratch.h"

namespace {

using testing_support::Exists;
using testing_support::FileContentsUnder;
using testing_support::HostPath;
using testing_support::ScratchDirectory;
using testing_support::WriteWholeFile;
using namespace installer_driver;

TEST(MissingSystemFunction, NamedInABoxBeforeAnythingIsTouched) {
  ScratchDirectory game;
  ScratchDirectory elsewhere;
  const std::string exe = game / "setup.exe";
  ASSERT_TRUE(CopyFileA(HostPath(LACKING_INSTALLER_EXE).c_str(), exe.c_str(), FALSE));
  WriteWholeFile(game / "evimage.xp3", "the game's data");
  ASSERT_TRUE(WriteArchive(game / "dt.bin", {{"data/", "", true}, {"data/scenario.txt", "x"}}));
  WriteWholeFile(game / "brivan_chs.exe", "an earlier localised game");
  DeleteFileW(DesktopShortcut().c_str());
  const FolderFiles before = FileContentsUnder(game.path());

  Installer installer(exe, elsewhere.path());
  ASSERT_TRUE(installer.started());
  Box box = installer.WaitForBox();
  ASSERT_NE(box.hwnd, nullptr) << "no box";
  EXPECT_EQ(box.caption, L"错误");
  EXPECT_EQ(box.text, L"本程序无法在此系统上运行，系统缺少函数 user32.dll!VelmoraFunctionNoSystemHas");
  EXPECT_EQ(box.icon, Icon::Hand);
  EXPECT_FALSE(installer.MainWindowVisible()) << "the window showed before the box";
  installer.Dismiss(box);
  EXPECT_EQ(installer.WaitForExit(), -1);

  EXPECT_EQ(FileContentsUnder(game.path()), before) << "the game folder was touched";
  EXPECT_FALSE(Exists(DesktopShortcut()));
}

}  // namespace
