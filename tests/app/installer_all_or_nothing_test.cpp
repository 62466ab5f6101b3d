// The real installer in a game folder that holds the game's own files, an
// earlier localisation and the stale patch.xp3, where an install or an
// uninstall cannot complete: a damaged, refused or encrypted entry in the
// middle of the archive, the game holding its executable or patch.xp3, the
// patch library held during an uninstall, a run killed in the middle of the
// extraction. Each time the folder is left as it was (names, bytes,
// modification times, attributes), the player is told why, and once the
// cause is gone a second run completes and leaves no temporary name behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "installer_answers.h"
#include "app/form_ids.h"
#include "installer_driver.h"
#include "support/disk_tree.h"
#include "support/scratch.h"
#include "zip_fixture.h"

namespace {

using testing_support::HostPath;
using testing_support::ReadWholeFile;
using testing_support::ScratchDirectory;
using testing_support::TemporaryNamesUnder;
using testing_support::TreeFacts;
using testing_support::WriteWholeFile;
using namespace installer_driver;
using zip_fixture::Entry;

// Forty entries, as a patch has many; the twentieth is given to the test.
std::vector<Entry> FortyEntries(Entry twentieth) {
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i) {
    if (i == 19) {
      entries.push_back(std::move(twentieth));
      continue;
    }
    char name[32];
    std::snprintf(name, sizeof name, i == 0 ? "patch_chs.xp3" : "data/part%d.ks", i);
    entries.push_back(zip_fixture::File(name, zip_fixture::Compressible(3000 + static_cast<std::size_t>(i))));
  }
  entries.push_back(zip_fixture::File("video/brivanop_chs.wmv", "the localised movie"));
  return entries;
}

std::vector<Entry> SoundArchive() { return FortyEntries(zip_fixture::File("data/part19.ks", "part 19")); }

class InstallerAllOrNothing : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileW(DesktopShortcut().c_str());
    ASSERT_TRUE(CopyFileA(HostPath(INSTALLER_EXE).c_str(), (game_ / "setup.exe").c_str(), FALSE));
    const std::pair<const char*, const char*> files[] = {
        {"evimage.xp3", "the game's data"},          {"patch_chs.xp3", "the earlier patch data"},
        {"brivan_chs.exe", "the earlier localised game"}, {"KrkrUniversalPatch.dll", "the earlier patch library"},
        {"patch.xp3", "the stale patch"},            {"data\\part12.ks", "an earlier script"}};
    CreateDirectoryA((game_ / "data").c_str(), nullptr);
    for (const auto& [name, data] : files) WriteWholeFile(game_ / name, data);
    SetFileAttributesA((game_ / "data\\part12.ks").c_str(), FILE_ATTRIBUTE_READONLY);
  }
  void TearDown() override { DeleteFileW(DesktopShortcut().c_str()); }

  void WritePatch(const std::vector<Entry>& entries) {
    WriteWholeFile(game_ / "dt.bin", zip_fixture::BuildArchive(entries));
  }

  Installer Start() { return Installer(game_ / "setup.exe", game_.path()); }

  // The install fails for cause, and the folder is as it was.
  void InstallFails(pool::Text cause) {
    const auto before = TreeFacts(game_.path());
    Installer installer = Start();
    ExpectInstallFails(installer, cause);
    EXPECT_EQ(TreeFacts(game_.path()), before);
  }

  // The cause gone, the install completes and leaves no temporary name.
  void InstallCompletes() {
    Installer installer = Start();
    HWND window = installer.MainWindow();
    ASSERT_NE(window, nullptr);
    ExpectAnswer(installer, window, form_ids::kInstallButton, pool::Text::InstalledMessage);
    ExpectCloses(installer, window);
    EXPECT_EQ(TemporaryNamesUnder(game_.path()), std::vector<std::string>{});
    EXPECT_FALSE(testing_support::Exists(game_ / "patch.xp3"));
    EXPECT_EQ(ReadWholeFile(game_ / "video\\brivanop_chs.wmv"), "the localised movie");
    EXPECT_TRUE(ReadWholeFile(game_ / "brivan_chs.exe") == ReadWholeFile(HostPath(PAYLOAD_GAME_EXE_FILE)));
  }

  ScratchDirectory game_;
};

TEST_F(InstallerAllOrNothing, ADamagedRefusedOrEncryptedEntryInTheMiddle) {
  using zip_fixture::Damage;
  const struct {
    const char* what;
    Entry entry;
  } cases[] = {
      {"CRC-32 error", zip_fixture::With(zip_fixture::File("data/part19.ks", zip_fixture::Compressible(5000)),
                                         Damage::kWrongCrc)},
      {"refused name", zip_fixture::File("../part19.ks", "outside the game")},
      {"encrypted", zip_fixture::Flagged(zip_fixture::File("data/part19.ks", "secret"), zip_fixture::kEncrypted)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WritePatch(FortyEntries(c.entry));
    InstallFails(pool::Text::BadArchiveMessage);
  }
  WritePatch(SoundArchive());
  InstallCompletes();
}

TEST_F(InstallerAllOrNothing, TheRunningGameOrTheOriginalGameHoldingAFile) {
  WritePatch(SoundArchive());
  // The original game holds patch.xp3 open, as it reads its archives.
  {
    HANDLE held = CreateFileA((game_ / "patch.xp3").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    InstallFails(pool::Text::FileHeldMessage);
    CloseHandle(held);
  }
  // The localised game runs from the folder.
  {
    const std::string game = ReadWholeFile(HostPath(RUNNING_GAME_EXE));
    WriteWholeFile(game_ / "brivan_chs.exe", game);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION running{};
    std::string command = game_ / "brivan_chs.exe";
    command.insert(command.begin(), '"');
    command.push_back('"');
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &running));
    Sleep(1000);  // until it has mapped its executable
    InstallFails(pool::Text::FileHeldMessage);
    TerminateProcess(running.hProcess, 0);
    WaitForSingleObject(running.hProcess, 10000);
    CloseHandle(running.hProcess);
    CloseHandle(running.hThread);
  }
  InstallCompletes();
}

TEST_F(InstallerAllOrNothing, AnUninstallWithThePatchLibraryHeldTakesNothing) {
  WritePatch(SoundArchive());
  InstallCompletes();
  const auto installed = TreeFacts(game_.path());
  Installer installer = Start();
  HWND window = installer.MainWindow();
  ASSERT_NE(window, nullptr);

  HANDLE held = CreateFileA((game_ / "KrkrUniversalPatch.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Click(UnitControl(window, form_ids::kUninstallButton));
  Box failed = installer.WaitForBox(30000);
  EXPECT_EQ(failed.text, UnchangedFailure(pool::Text::UninstallFailedMessage));
  EXPECT_EQ(failed.caption, PoolTextWide(pool::Text::ErrorCaption));
  EXPECT_EQ(failed.icon, Icon::Hand);
  installer.Dismiss(failed);
  CloseHandle(held);
  EXPECT_EQ(TreeFacts(game_.path()), installed);

  // Once the library is let go, the retry takes all three.
  ExpectAnswer(installer, window, form_ids::kUninstallButton, pool::Text::UninstalledMessage);
  ExpectCloses(installer, window);
  for (const char* gone : {"brivan_chs.exe", "KrkrUniversalPatch.dll", "video\\brivanop_chs.wmv"})
    EXPECT_FALSE(testing_support::Exists(game_ / gone)) << gone;
  EXPECT_EQ(TemporaryNamesUnder(game_.path()), std::vector<std::string>{});
}

// Killed while it extracts, at the first new file of the archive: every file
// that was there before is whole, its old bytes or its new ones, and the
// next install sweeps up what the killed one left and completes.
TEST_F(InstallerAllOrNothing, ARunKilledDuringTheExtraction) {
  std::vector<Entry> entries = SoundArchive();
  for (int i = 0; i < 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "data/big%d.bin", i);
    entries.push_back(zip_fixture::File(name, zip_fixture::Incompressible(256 * 1024, static_cast<std::uint32_t>(i))));
  }
  WritePatch(entries);
  const std::map<std::string, std::string> before = testing_support::FileContentsUnder(game_.path());
  {
    Installer installer = Start();
    HWND window = installer.MainWindow();
    ASSERT_NE(window, nullptr);
    Click(UnitControl(window, form_ids::kInstallButton));
    // The first file the archive brings, after the first pause.
    bool extracting = false;
    for (int waited = 0; waited < 20000 && !extracting; waited += 5) {
      extracting = testing_support::Exists(game_ / "data\\part10.ks");
      Sleep(5);
    }
    ASSERT_TRUE(extracting);
    installer.Kill();
  }
  const std::map<std::string, std::string> after = testing_support::FileContentsUnder(game_.path());
  const std::map<std::string, std::string> intended = {
      {"patch_chs.xp3", zip_fixture::Compressible(3000)}, {"data\\part12.ks", zip_fixture::Compressible(3012)}};
  for (const auto& [name, bytes] : before) {
    auto now = after.find(name);
    ASSERT_NE(now, after.end()) << name << " is gone";
    const bool old = now->second == bytes;
    const bool whole = intended.contains(name) && now->second == intended.at(name);
    EXPECT_TRUE(old || whole) << name << " is cut";
  }
  InstallCompletes();
}

}  // namespace
