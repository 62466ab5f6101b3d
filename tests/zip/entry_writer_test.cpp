/*
 * Tests EntryWriter::Write end to end. Each case builds a one-entry archive and may first place a
 * read-only "a.txt" in a fresh destination. It then resolves the entry's target, writes through a
 * FileTransaction and commits. The checks cover Write's result, Commit succeeding only for written
 * entries, the transaction's failure kind, and the destination's full file map afterwards. So a
 * failed write must leave the earlier contents, or nothing.
 */
#include "zip/entry_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/disk_tree.h"
#include "support/scratch.h"
#include "zip_fixture.h"

namespace {

using namespace zip_fixture;
using testing_support::DiskItem;
using testing_support::ReadTree;
using testing_support::ScratchDirectory;
using testing_support::WriteWholeFile;

// One file entry written over what the destination held before, then
// committed: the result, the transaction's failure, and the whole
// destination afterwards.
struct WriterCase {
  std::string title;
  Entry entry;
  // A file at the entry's target before, read-only.
  std::optional<std::string> before;
  // Expected result of Write.
  EntryWriteResult result;
  // Expected failure kind after Commit.
  FileFailure failure;
  // Expected destination afterwards, relative path to contents.
  std::map<std::string, std::string> after;
};

TEST(EntryWriter, ResultsAndTheDiskAfterwards) {
  const std::string big = Compressible(200000);
  const std::vector<WriterCase> cases = {
      {"new file", File("a.txt", big), std::nullopt, EntryWriteResult::kWritten, FileFailure::kNone, {{"a.txt", big}}},
      {"replaces a read-only file", File("a.txt", "new", 0), "old", EntryWriteResult::kWritten, FileFailure::kNone,
       {{"a.txt", "new"}}},
      {"CRC-32 mismatch", With(File("a.txt", big), Damage::kWrongCrc), "old", EntryWriteResult::kBadData,
       FileFailure::kBadArchive, {{"a.txt", "old"}}},
      {"stored data shorter than its size", With(File("a.txt", big, 0), Damage::kShortData), std::nullopt,
       EntryWriteResult::kBadData, FileFailure::kBadArchive, {}},
      {"encrypted", Flagged(File("a.txt", "ciphertext", 0), kEncrypted), std::nullopt, EntryWriteResult::kBadData,
       FileFailure::kBadArchive, {}},
      {"directory missing", File("missing/a.txt", "a"), std::nullopt, EntryWriteResult::kCannotCreate,
       FileFailure::kOther, {}},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.title);
    // A fresh archive and destination for each case, so no case sees another's files.
    ScratchDirectory archive;
    WriteWholeFile(archive / "a.zip", BuildArchive({c.entry}));
    auto reader = ArchiveReader::OpenArchive(archive / "a.zip");
    ASSERT_TRUE(reader && reader->HasArchive());
    ZipEntryInfo info;
    ASSERT_EQ(reader->ReadEntryInfo(0, info), ReaderStatus::kOk);
    ScratchDirectory destination;
    if (c.before) {
      WriteWholeFile(destination / "a.txt", *c.before);
      ASSERT_TRUE(SetFileAttributesA((destination / "a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    }
    EntryTarget target;
    ASSERT_EQ(ResolveEntryTarget(*MakeTargetRoot(destination.path() + "\\"), info, target), NameVerdict::kAccepted);

    EntryWriter writer(nullptr);
    FileTransaction transaction;
    EXPECT_EQ(writer.Write(*reader, info, target, transaction), c.result);
    // Commit succeeds exactly when the entry was written; a failed entry makes the whole
    // transaction fail.
    EXPECT_EQ(transaction.Commit(), c.result == EntryWriteResult::kWritten);
    EXPECT_EQ(transaction.failure(), c.failure);

    std::map<std::string, DiskItem> tree = ReadTree(destination.path());
    std::map<std::string, std::string> files;
    // Only contents are compared in the map; times and attributes are checked next, for written
    // files only.
    for (const auto& [path, item] : tree) files[path] = item.contents;
    EXPECT_TRUE(files == c.after) << files.size() << " files";
    if (c.result != EntryWriteResult::kWritten) continue;
    // Written files take the entry's time and normal attributes.
    EXPECT_EQ(tree["a.txt"].modified, kDosTimeUnix);
    // The read-only bit must be cleared even when the replaced file had it.
    EXPECT_EQ(tree["a.txt"].attributes & FILE_ATTRIBUTE_READONLY, 0u);
  }
}

}  // namespace
