// The real installer in game folders where an install cannot complete: on a
// disk that fills up during the extraction or during the payload writes, and
// on a read-only file system (file systems that ctest mounts, drives V: and
// R:). Each time the player is told why the install failed and that the
// game folder is unchanged, gets no shortcut, and the folder is as it was:
// nothing cut, nothing left over, nothing lost.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer_answers.h"
#include "installer_driver.h"
#include "support/scratch.h"
#include "support/volumes.h"

namespace {

using testing_support::FaultVolumes;
using testing_support::FileContentsUnder;
using testing_support::HostPath;
using testing_support::ReadWholeFile;
using testing_support::ScratchDirectory;
using testing_support::WriteWholeFile;
using namespace installer_driver;

class InstallerFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    volumes_ = testing_support::MountedVolumes(whyNot);
    if (!volumes_) GTEST_SKIP() << whyNot;
    DeleteFileW(DesktopShortcut().c_str());
  }
  void TearDown() override { DeleteFileW(DesktopShortcut().c_str()); }

  // A game folder with an earlier install in it: the game's data, the patch
  // archive and what an earlier install of the patch left.
  void MakeGameFolder(const std::string& folder, const std::vector<ArchiveEntry>& archive) {
    ASSERT_TRUE(CopyFileA(HostPath(INSTALLER_EXE).c_str(), (folder + "\\setup.exe").c_str(), FALSE));
    WriteWholeFile(folder + "\\evimage.xp3", "the game's data");
    ASSERT_TRUE(WriteArchive(folder + "\\dt.bin", archive));
    WriteWholeFile(folder + "\\patch_chs.xp3", "the earlier patch's data");
    WriteWholeFile(folder + "\\brivan_chs.exe", "the earlier localised game");
    WriteWholeFile(folder + "\\KrkrUniversalPatch.dll", "the earlier patch library");
  }

  // Installs in folder, started from there: the install fails for cause,
  // and the folder is as it was.
  void InstallFails(const std::string& folder, pool::Text cause) {
    const FolderFiles before = FileContentsUnder(folder);
    Installer installer(folder + "\\setup.exe", folder);
    ExpectInstallFails(installer, cause);
    // Compared whole, but not printed: the payloads and the filler are large.
    EXPECT_TRUE(FileContentsUnder(folder) == before) << "the game folder changed";
  }

  std::optional<FaultVolumes> volumes_;
};

TEST_F(InstallerFaults, NoRoomForTheArchive) {
  ScratchDirectory game(volumes_->small);
  const std::vector<ArchiveEntry> archive = {{"video/brivanop_chs.wmv", "movie"},
                                             {"patch_chs.xp3", std::string(2 * 1024 * 1024, 'p')},
                                             {"data/", "", true},
                                             {"data/scenario.txt", "script"}};
  MakeGameFolder(game.path(), archive);
  ASSERT_TRUE(testing_support::FillLeaving(game.path(), 512 * 1024));
  InstallFails(game.path(), pool::Text::NoSpaceMessage);
}

TEST_F(InstallerFaults, NoRoomForThePayloads) {
  ScratchDirectory game(volumes_->small);
  const std::vector<ArchiveEntry> archive = {{"video/brivanop_chs.wmv", "movie"},
                                             {"data/", "", true},
                                             {"data/scenario.txt", "script"}};
  MakeGameFolder(game.path(), archive);
  // Room for the two small entries, not for the payloads beside the old files.
  ASSERT_TRUE(testing_support::FillLeaving(game.path(), 16 * 1024));
  InstallFails(game.path(), pool::Text::NoSpaceMessage);
}

TEST_F(InstallerFaults, AReadOnlyGameFolderLosesNothing) {
  ScratchDirectory source(volumes_->readOnlySource);
  const std::vector<ArchiveEntry> archive = {{"video/brivanop_chs.wmv", "movie"}, {"patch_chs.xp3", "new data"}};
  MakeGameFolder(source.path(), archive);
  std::string game = volumes_->readOnly + source.path().substr(volumes_->readOnlySource.size());
  InstallFails(game, pool::Text::AccessDeniedMessage);
}

}  // namespace
