// Extraction onto a disk without room for it, a small file system that ctest
// mounts for it: the result says so and the destination is as it was, with
// nothing cut or temporary left, whether the lack of room shows before the
// first write or only when the disk fills (a volume that reports more free
// space than it has, as network shares can).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "host/platform_files.h"
#include "support/scratch.h"
#include "support/volumes.h"
#include "zip/extract.h"
#include "zip_fixture.h"

namespace {

using testing_support::ScratchDirectory;
using testing_support::WriteWholeFile;
using namespace zip_fixture;

BOOL WINAPI PlentyOfRoom(LPCWSTR, PULARGE_INTEGER available, PULARGE_INTEGER, PULARGE_INTEGER) {
  available->QuadPart = 1ull << 40;
  return TRUE;
}

TEST(ExtractFaults, ADiskWithoutRoomKeepsEverythingAsItWas) {
  std::string whyNot;
  std::optional<testing_support::FaultVolumes> volumes = testing_support::MountedVolumes(whyNot);
  if (!volumes) GTEST_SKIP() << whyNot;
  for (bool volumeTellsItsRoom : {true, false}) {
    SCOPED_TRACE(volumeTellsItsRoom ? "found before the first write" : "found when the disk fills");
    ScratchDirectory archiveFolder;
    WriteWholeFile(archiveFolder / "dt.bin", BuildArchive({File("readme.txt", "hello"),
                                                           File("data.xp3", Incompressible(512 * 1024, 7)),
                                                           File("later.txt", "never reached")}));
    ScratchDirectory game(volumes->small);
    WriteWholeFile(game / "data.xp3", "the game's data as it was");
    ASSERT_TRUE(testing_support::FillLeaving(game.path(), 128 * 1024));
    platform_files::FileCalls system = platform_files::SystemFileCalls();
    platform_files::FileCalls calls = system;
    if (!volumeTellsItsRoom) calls.getDiskFreeSpaceEx = &PlentyOfRoom;
    platform_files::SetFileCalls(calls);

    FileTransaction transaction;
    EXPECT_EQ(ExtractArchiveTo(archiveFolder / "dt.bin", game.path(), ExtractProgress{}, &transaction), kExtractFailed);
    EXPECT_FALSE(transaction.Commit());
    platform_files::SetFileCalls(system);
    EXPECT_EQ(transaction.failure(), FileFailure::kNoSpace);

    std::map<std::string, std::string> files = testing_support::FileContentsUnder(game.path());
    files.erase("filler");
    const std::map<std::string, std::string> expected = {{"data.xp3", "the game's data as it was"}};
    // Compared whole, but not printed: a cut entry is 512 KiB.
    EXPECT_TRUE(files == expected) << files.size() << " files, data.xp3 of " << files["data.xp3"].size() << " bytes";
  }
}

}  // namespace
