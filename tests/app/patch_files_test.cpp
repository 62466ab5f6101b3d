// The install's and the uninstall's file work in a game folder that holds the
// game's own files, an earlier localisation and a stale patch.xp3: either all
// of it happens, or the folder keeps every file, byte, modification time,
// attribute and directory it had. Faults come in through the table of file
// functions: the Nth call that writes, opens, moves or deletes fails as a
// full disk, a held file or a refusal would.
#include "app/patch_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/constant_pool.h"
#include "host/platform_files.h"
#include "support/disk_tree.h"
#include "support/scratch.h"
#include "zip/extract.h"
#include "zip_fixture.h"

namespace {

using testing_support::ReadTree;
using testing_support::ScratchDirectory;
using testing_support::TemporaryNamesUnder;
using testing_support::TreeFacts;
using testing_support::WriteWholeFile;
using namespace zip_fixture;

std::string PayloadText(pool::Bytes payload) {
  ByteSetView bytes = PoolBytes(payload);
  return std::string(reinterpret_cast<const char*>(bytes.bytes), bytes.size);
}

void SetTimes(const std::string& path, std::int64_t unixSeconds) {
  std::uint64_t ticks = static_cast<std::uint64_t>(unixSeconds + 11644473600LL) * 10000000ULL;
  FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  SetFileTime(file, &time, &time, &time);
  CloseHandle(file);
}

// The patch archive of these tests: a file that replaces the game's own
// (read-only there), new files in a new directory and in video\, and a
// patch.xp3 of its own, which the install removes again.
const std::vector<Entry>& PatchEntries() {
  static const std::vector<Entry> entries = {
      File("video/brivanop_chs.wmv", "the localised movie"), Directory("data/"),
      File("data/scenario.txt", Compressible(20000)), File("patch_chs.xp3", "the new patch data"),
      File("patch.xp3", "a patch.xp3 of the archive")};
  return entries;
}

// A game folder with an earlier install of the patch in it.
void MakeGameFolder(const std::string& folder, const std::vector<Entry>& archive = PatchEntries()) {
  WriteWholeFile(folder + "\\dt.bin", BuildArchive(archive));
  const std::pair<const char*, const char*> files[] = {{"evimage.xp3", "the game's data"},
                                                       {"patch_chs.xp3", "the earlier patch data"},
                                                       {"brivan_chs.exe", "the earlier localised game"},
                                                       {"KrkrUniversalPatch.dll", "the earlier patch library"},
                                                       {"patch.xp3", "the stale patch"}};
  for (const auto& [name, data] : files) {
    WriteWholeFile(folder + "\\" + name, data);
    SetTimes(folder + "\\" + name, 1420070400);  // 2015-01-01
  }
  CreateDirectoryA((folder + "\\video").c_str(), nullptr);
  SetFileAttributesA((folder + "\\patch_chs.xp3").c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA((folder + "\\KrkrUniversalPatch.dll").c_str(), FILE_ATTRIBUTE_HIDDEN);
}

int ExtractAlone(const void*, const std::string& archive, const std::string& destination,
                 FileTransaction& transaction) {
  return ExtractArchiveTo(archive, destination, ExtractProgress{}, &transaction);
}

PatchOutcome Install(const std::string& folder) {
  InstallerState state;
  state.foundArchive = folder + "\\dt.bin";
  FileSearchHandle search;
  return InstallPatchFiles(folder, state, search, PatchExtraction{&ExtractAlone, nullptr}, nullptr);
}

std::optional<PatchOutcome> Uninstall(const std::string& folder) {
  InstallerState state;
  FileSearchHandle search;
  return RemovePatchFiles(folder, state, search, nullptr);
}

// The file functions with a fault at one call, counting every call that
// writes, opens, moves or deletes. Queries (attributes, searches) do not
// count: their failure says only that nothing is there.
struct Faults {
  static inline int calls = 0;
  static inline int failAt = 0;       // 0: none
  static inline DWORD error = ERROR_ACCESS_DENIED;
  static inline std::vector<std::string> writes;  // what changed the disk, in order
  // Moves from this one on (counting from 1) fail; 0: none.
  static inline int failMovesFrom = 0;
  static inline int moves = 0;
  // What the volume says it has free; 0: what it has.
  static inline std::uint64_t freeBytes = 0;

  static bool Fails() {
    ++calls;
    return calls == failAt;
  }
  static bool Refuse() {
    SetLastError(error);
    return false;
  }
  static void Note(const char* what, LPCWSTR path) {
    std::string line = what;
    for (const wchar_t* c = path; *c; ++c) line += static_cast<char>(*c < 128 ? *c : '?');
    writes.push_back(line);
  }

  static HANDLE WINAPI CreateFileW_(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                    DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (Fails()) {
      Refuse();
      return INVALID_HANDLE_VALUE;
    }
    if (access & GENERIC_WRITE) Note("create ", path);
    return CreateFileW(path, access, share, security, disposition, flags, templateFile);
  }
  static BOOL WINAPI WriteFile_(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    return Fails() ? Refuse() : WriteFile(file, bytes, size, written, overlapped);
  }
  static BOOL WINAPI SetInformation_(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info, DWORD size) {
    return Fails() ? Refuse() : SetFileInformationByHandle(file, kind, info, size);
  }
  static BOOL WINAPI SetAttributes_(LPCWSTR path, DWORD attributes) {
    if (Fails()) return Refuse();
    Note("attributes ", path);
    return SetFileAttributesW(path, attributes);
  }
  static BOOL WINAPI CreateDirectory_(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    if (Fails()) return Refuse();
    Note("mkdir ", path);
    return CreateDirectoryW(path, security);
  }
  static BOOL WINAPI RemoveDirectory_(LPCWSTR path) { return Fails() ? Refuse() : RemoveDirectoryW(path); }
  static BOOL WINAPI DeleteFile_(LPCWSTR path) {
    if (Fails()) return Refuse();
    Note("delete ", path);
    return DeleteFileW(path);
  }
  static BOOL WINAPI MoveFileEx_(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (Fails() || (failMovesFrom != 0 && ++moves >= failMovesFrom)) return Refuse();
    Note("move ", from);
    return MoveFileExW(from, to, flags);
  }
  static BOOL WINAPI FreeSpace_(LPCWSTR path, PULARGE_INTEGER available, PULARGE_INTEGER total,
                                PULARGE_INTEGER free) {
    if (Fails()) return Refuse();
    if (freeBytes == 0) return GetDiskFreeSpaceExW(path, available, total, free);
    available->QuadPart = freeBytes;
    return TRUE;
  }
};

class PatchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDelay_ = SetDelaySeam({[](DWORD, const KeepAlive*) {}});
    Faults::calls = 0;
    Faults::failAt = 0;
    Faults::writes.clear();
    Faults::failMovesFrom = 0;
    Faults::moves = 0;
    Faults::freeBytes = 0;
    platform_files::FileCalls calls = platform_files::SystemFileCalls();
    calls.createFile = &Faults::CreateFileW_;
    calls.writeFile = &Faults::WriteFile_;
    calls.setFileInformationByHandle = &Faults::SetInformation_;
    calls.setFileAttributes = &Faults::SetAttributes_;
    calls.createDirectory = &Faults::CreateDirectory_;
    calls.removeDirectory = &Faults::RemoveDirectory_;
    calls.deleteFile = &Faults::DeleteFile_;
    calls.moveFileEx = &Faults::MoveFileEx_;
    calls.getDiskFreeSpaceEx = &Faults::FreeSpace_;
    previousCalls_ = platform_files::SetFileCalls(calls);
  }
  void TearDown() override {
    platform_files::SetFileCalls(previousCalls_);
    SetDelaySeam(previousDelay_);
  }

  // The folder after a complete install of PatchEntries.
  static std::map<std::string, std::string> Installed() {
    return {{"KrkrUniversalPatch.dll", PayloadText(pool::Bytes::PayloadPatchDll)},
            {"brivan_chs.exe", PayloadText(pool::Bytes::PayloadGameExe)},
            {"data", "<directory>"},
            {"data/scenario.txt", Compressible(20000)},
            {"dt.bin", BuildArchive(PatchEntries())},
            {"evimage.xp3", "the game's data"},
            {"patch_chs.xp3", "the new patch data"},
            {"video", "<directory>"},
            {"video/brivanop_chs.wmv", "the localised movie"}};
  }
  static std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& [path, item] : ReadTree(folder)) contents[path] = item.directory ? "<directory>" : item.contents;
    return contents;
  }
  // Names and sizes: the payloads are too long to print.
  static std::string Describe(const std::map<std::string, std::string>& contents) {
    std::string text;
    for (const auto& [path, data] : contents) text += "\n  " + path + " (" + std::to_string(data.size()) + " bytes)";
    return text;
  }
  static void ExpectContents(const std::string& folder, const std::map<std::string, std::string>& expected) {
    const std::map<std::string, std::string> contents = Contents(folder);
    EXPECT_TRUE(contents == expected) << "found:" << Describe(contents) << "\nexpected:" << Describe(expected);
  }

  platform_files::FileCalls previousCalls_{};
  DelaySeam previousDelay_{};
};

TEST_F(PatchFiles, AnInstallPutsEverythingInPlaceAndLeavesNoTemporaryName) {
  ScratchDirectory game;
  MakeGameFolder(game.path());
  EXPECT_TRUE(Install(game.path()).done());
  ExpectContents(game.path(), Installed());
  // No new file is read-only, hidden or system, the replaced ones included.
  for (const auto& [path, item] : ReadTree(game.path()))
    EXPECT_EQ(item.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u) << path;

  // Again over the first: every file is replaced.
  EXPECT_TRUE(Install(game.path()).done());
  ExpectContents(game.path(), Installed());
}

// Every point of a whole install, from the first call that could write to
// the last: a fault there leaves the folder exactly as it was and names
// the cause, or comes where it cannot hurt (setting a new file's times) and
// the install completes. Under Wine, where every call is a round trip to its
// server, every third point.
#ifdef _WIN32
constexpr int kPointStride = 3;
#else
constexpr int kPointStride = 1;
#endif

TEST_F(PatchFiles, AFaultAtAnyPointLeavesTheFolderAsItWas) {
  int total = 0;
  {
    ScratchDirectory game;
    MakeGameFolder(game.path());
    ASSERT_TRUE(Install(game.path()).done());
    total = Faults::calls;
  }
  const DWORD errors[] = {ERROR_DISK_FULL, ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED, ERROR_INVALID_NAME};
  int failed = 0, completed = 0;
  for (int point = 1; point <= total; point += kPointStride) {
    SCOPED_TRACE("fault at call " + std::to_string(point) + " of " + std::to_string(total));
    ScratchDirectory game;
    MakeGameFolder(game.path());
    const auto before = TreeFacts(game.path());
    Faults::calls = 0;
    Faults::failAt = point;
    Faults::error = errors[point % std::size(errors)];
    const PatchOutcome outcome = Install(game.path());
    Faults::failAt = 0;
    if (outcome.done()) {
      ++completed;
      // A fault when deleting what moved aside leaves it under its
      // temporary name, for the next install to sweep away.
      std::map<std::string, std::string> contents = Contents(game.path());
      std::erase_if(contents, [](const auto& item) { return item.first.find("~vz") != std::string::npos; });
      EXPECT_TRUE(contents == Installed()) << Describe(contents);
      EXPECT_TRUE(Install(game.path()).done());
      ExpectContents(game.path(), Installed());
      continue;
    }
    ++failed;
    EXPECT_EQ(TreeFacts(game.path()), before);
    EXPECT_EQ(outcome.notRestored, std::vector<std::string>{});
    // Reading the archive counts too: a fault there is an unreadable archive.
    const std::set<FileFailure> causes = {FailureFromError(Faults::error), FileFailure::kBadArchive};
    EXPECT_TRUE(causes.contains(outcome.failure)) << static_cast<int>(outcome.failure);
    // The cause gone, the next install completes.
    EXPECT_TRUE(Install(game.path()).done());
    ExpectContents(game.path(), Installed());
  }
  std::printf("fault points tried: %d of %d (%d failed with the folder as it was, %d completed)\n",
              failed + completed, total, failed, completed);
  EXPECT_GT(failed, (failed + completed) / 2);
}

TEST_F(PatchFiles, AnArchiveRefusedBeforeTheFirstWriteChangesNothing) {
  const struct {
    const char* what;
    std::vector<Entry> archive;
  } cases[] = {
      {"a refused name in the middle", {File("a.txt", "a"), File("../outside.txt", "x"), File("b.txt", "b")}},
      {"an encrypted entry", {File("a.txt", "a"), Flagged(File("secret.txt", "s"), kEncrypted)}},
      {"a damaged local header", {File("a.txt", "a"), With(File("b.txt", "b"), Damage::kLocalSignature)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory game;
    MakeGameFolder(game.path(), c.archive);
    const auto before = TreeFacts(game.path());
    Faults::writes.clear();
    const PatchOutcome outcome = Install(game.path());
    EXPECT_EQ(outcome.failure, FileFailure::kBadArchive);
    EXPECT_EQ(Faults::writes, std::vector<std::string>{});
    EXPECT_EQ(TreeFacts(game.path()), before);
  }
}

TEST_F(PatchFiles, DamagedDataFoundWhileWritingIsUndone) {
  ScratchDirectory game;
  std::vector<Entry> archive = PatchEntries();
  archive.insert(archive.begin() + 3, With(File("data/broken.txt", Compressible(5000)), Damage::kWrongCrc));
  MakeGameFolder(game.path(), archive);
  const auto before = TreeFacts(game.path());
  const PatchOutcome outcome = Install(game.path());
  EXPECT_EQ(outcome.failure, FileFailure::kBadArchive);
  EXPECT_EQ(outcome.notRestored, std::vector<std::string>{});
  EXPECT_EQ(TreeFacts(game.path()), before);
}

TEST_F(PatchFiles, TooLittleRoomIsFoundBeforeTheFirstWrite) {
  ScratchDirectory game;
  MakeGameFolder(game.path());
  const auto before = TreeFacts(game.path());
  // The archive's files fit; the payloads beside them do not.
  Faults::freeBytes = 20000 + 40;
  Faults::writes.clear();
  EXPECT_EQ(Install(game.path()).failure, FileFailure::kNoSpace);
  EXPECT_EQ(Faults::writes, std::vector<std::string>{});
  EXPECT_EQ(TreeFacts(game.path()), before);
}

TEST_F(PatchFiles, AHeldFileFailsTheInstallUntilItIsLetGo) {
  for (const char* held : {"brivan_chs.exe", "patch.xp3", "patch_chs.xp3"}) {
    SCOPED_TRACE(held);
    ScratchDirectory game;
    MakeGameFolder(game.path());
    const auto before = TreeFacts(game.path());
    HANDLE holder = CreateFileA((game / held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const PatchOutcome outcome = Install(game.path());
    EXPECT_EQ(outcome.failure, FileFailure::kHeld);
    EXPECT_EQ(outcome.notRestored, std::vector<std::string>{});
    CloseHandle(holder);
    EXPECT_EQ(TreeFacts(game.path()), before);
    EXPECT_TRUE(Install(game.path()).done());
    ExpectContents(game.path(), Installed());
  }
}

TEST_F(PatchFiles, WhatCannotBePutBackIsNamed) {
  ScratchDirectory game;
  MakeGameFolder(game.path());
  // The commit's second move fails, and so does every move after it, the
  // undo's included: the file moved aside first cannot come back.
  Faults::error = ERROR_ACCESS_DENIED;
  Faults::failMovesFrom = 2;
  const PatchOutcome outcome = Install(game.path());
  EXPECT_EQ(outcome.failure, FileFailure::kAccessDenied);
  // patch_chs.xp3, the first file replaced, stays aside.
  EXPECT_EQ(outcome.notRestored, std::vector<std::string>{game / "patch_chs.xp3"});
}

TEST_F(PatchFiles, LeftoversOfAnInterruptedRunAreSweptAway) {
  ScratchDirectory game;
  MakeGameFolder(game.path());
  CreateDirectoryA((game / "data").c_str(), nullptr);
  for (const char* leftover : {"~vz0000.tmp", "~vz001A.old", "data\\~vz0003.tmp", "video\\~vz0002.old"})
    WriteWholeFile(game / leftover, "cut");
  WriteWholeFile(game / "~vzsave.tmp", "a file of the player's that only looks alike");
  ASSERT_TRUE(Install(game.path()).done());
  std::map<std::string, std::string> expected = Installed();
  expected["~vzsave.tmp"] = "a file of the player's that only looks alike";
  ExpectContents(game.path(), expected);
}

TEST_F(PatchFiles, AnUninstallTakesAllThreeOrNone) {
  ScratchDirectory game;
  MakeGameFolder(game.path());
  ASSERT_TRUE(Install(game.path()).done());
  const auto installed = TreeFacts(game.path());

  HANDLE holder = CreateFileA((game / "KrkrUniversalPatch.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  std::optional<PatchOutcome> outcome = Uninstall(game.path());
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->failure, FileFailure::kHeld);
  CloseHandle(holder);
  EXPECT_EQ(TreeFacts(game.path()), installed);

  // Once the game has let go, the retry takes all three.
  outcome = Uninstall(game.path());
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->done());
  std::map<std::string, std::string> expected = Installed();
  for (const char* gone : {"KrkrUniversalPatch.dll", "brivan_chs.exe", "video/brivanop_chs.wmv"}) expected.erase(gone);
  ExpectContents(game.path(), expected);
  EXPECT_EQ(TemporaryNamesUnder(game.path()), std::vector<std::string>{});

  EXPECT_FALSE(Uninstall(game.path())) << "the second uninstall finds nothing installed";
}

}  // namespace
