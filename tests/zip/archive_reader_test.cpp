/*
 * Tests ArchiveReader against archives the fixture builds from Entry lists and writes into a
 * scratch directory. Each test opens the archive and checks per-entry records (attributes, times,
 * names, sizes), per-entry statuses for damaged entries, and data handed out chunk by chunk.
 * Entries are addressed by index, and ReadEntryInfo may go back to an earlier index. OpenEntryData
 * must come before ReadEntryData, which answers kNoSuchEntry when nothing is open. While open, the
 * reader also keeps writers off the archive file until CloseArchive.
 */
#include "zip/archive_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.h"
#include "zip/extract.h"
#include "zip_fixture.h"

namespace {

using namespace zip_fixture;
using testing_support::ScratchDirectory;
using testing_support::WriteWholeFile;

// FILETIME counts 100 ns ticks since 1601: subtracting the 1970 offset and dividing by 10^7 gives
// Unix seconds, so a FILETIME of offset + 16000000000000000 yields 1600000000.
std::int64_t UnixSeconds(const FILETIME& time) {
  constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;
  // The high half is widened and shifted as unsigned before the OR, then the 64-bit count is cast
  // to signed so the subtraction can go below zero.
  auto value = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (value - kUnixEpochIn100ns) / 10000000;
}

// Every call writes the same "a.zip" under root. The result may be null or hold no archive, so
// callers check both.
std::unique_ptr<ArchiveReader> OpenFixture(const ScratchDirectory& root, const std::vector<Entry>& entries) {
  WriteWholeFile(root / "a.zip", BuildArchive(entries));
  return ArchiveReader::OpenArchive(root / "a.zip");
}

// Every such entry is named "f" with one byte of data; only the external attributes differ, so
// entries are told apart by index alone.
Entry WithAttributes(std::uint32_t external) {
  Entry entry = File("f", "f");
  entry.externalAttributes = external;
  return entry;
}

TEST(ArchiveReader, AttributesFromExternalAttributes) {
  struct Case {
    std::uint32_t external;
    DWORD attributes;
  };
  // The Unix mode sits in the high 16 bits, as 040755u << 16 shows, and a Unix mode without
  // owner-write adds READONLY. The low bits 0x07 add READONLY, HIDDEN and SYSTEM. Every expected
  // value keeps FILE_ATTRIBUTE_NORMAL.
  const Case cases[] = {
      {kUnixFile, FILE_ATTRIBUTE_NORMAL},
      {kUnixReadOnlyFile, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY},
      {kUnixDirectory, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY},
      {040755u << 16, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY},
      // Made on MS-DOS or Windows: no Unix mode, so no owner-write bit.
      {kDosArchiveFile, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
      {kDosDirectory, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
      {kUnixFile | 0x07, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  ScratchDirectory root;
  std::vector<Entry> entries;
  // One entry per case in table order, so archive index i is cases[i].
  for (const Case& c : cases) entries.push_back(WithAttributes(c.external));
  auto reader = OpenFixture(root, entries);
  ASSERT_TRUE(reader && reader->HasArchive());
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(cases)); ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(reader->ReadEntryInfo(i, info), ReaderStatus::kOk);
    // The external value is streamed in hexadecimal so a failure names the case.
    EXPECT_EQ(info.attributes, cases[i].attributes) << std::hex << cases[i].external;
    // The free function is checked against the same table, so the reader and
    // AttributesFromExternal cannot drift apart.
    EXPECT_EQ(AttributesFromExternal(cases[i].external), cases[i].attributes);
  }
}

// Creation times cannot be seen on the file systems the tests run on; the
// records show where each time came from.
TEST(ArchiveReader, TimesFromMsDosAndTheFirstTimestampBlock) {
  ScratchDirectory root;
  Entry dosOnly = File("dos", "d");
  // A block with flags 3 and two times: the expectations below show modification and access taken
  // from it, while the creation time falls back to the MS-DOS time.
  Entry three = Extra(File("three", "t"), TimestampBlock(3, {1600000000, 1500000000}));
  // Flags 7 with three times: the third supplies the creation time.
  Entry seven = Extra(File("seven", "s"), TimestampBlock(7, {1600000000, 1500000000, 1400000000}));
  auto reader = OpenFixture(root, {dosOnly, three, seven});
  ASSERT_TRUE(reader && reader->HasArchive());
  ZipEntryInfo info;
  ASSERT_EQ(reader->ReadEntryInfo(0, info), ReaderStatus::kOk);
  // Without a timestamp block, all three times come from the MS-DOS date and time.
  EXPECT_EQ(UnixSeconds(info.modificationTime), kDosTimeUnix);
  EXPECT_EQ(UnixSeconds(info.accessTime), kDosTimeUnix);
  EXPECT_EQ(UnixSeconds(info.creationTime), kDosTimeUnix);
  ASSERT_EQ(reader->ReadEntryInfo(1, info), ReaderStatus::kOk);
  EXPECT_EQ(UnixSeconds(info.modificationTime), 1600000000);
  EXPECT_EQ(UnixSeconds(info.accessTime), 1500000000);
  EXPECT_EQ(UnixSeconds(info.creationTime), kDosTimeUnix);
  ASSERT_EQ(reader->ReadEntryInfo(2, info), ReaderStatus::kOk);
  EXPECT_EQ(UnixSeconds(info.creationTime), 1400000000);
}

TEST(ArchiveReader, StatusesOfUnreadableEntries) {
  ScratchDirectory root;
  // Five entries. Index 2 uses method 12, and indexes 1, 3 and 4 have damaged local headers; only
  // entry 0 is intact.
  auto reader = OpenFixture(root, {File("ok", "ok"), With(File("sig", "s"), Damage::kLocalSignature),
                                   File("bz", "b", 12), With(File("method", "m"), Damage::kLocalMethod),
                                   With(File("extra", "e"), Damage::kLocalExtraBeyondEnd)});
  ASSERT_TRUE(reader && reader->HasArchive());
  // The count still includes the damaged entries: their damage is in local headers, and all five
  // are counted.
  EXPECT_EQ(reader->EntryCount(), 5);
  ZipEntryInfo info;
  // Each failure is reported for its own entry, and reading goes on to the next index.
  EXPECT_EQ(reader->ReadEntryInfo(1, info), ReaderStatus::kBadHeader);
  EXPECT_EQ(reader->ReadEntryInfo(2, info), ReaderStatus::kBadHeader);
  EXPECT_EQ(reader->ReadEntryInfo(3, info), ReaderStatus::kBadHeader);
  EXPECT_EQ(reader->ReadEntryInfo(4, info), ReaderStatus::kBadExtraField);
  // Index 5 equals EntryCount, so it names no entry.
  EXPECT_EQ(reader->ReadEntryInfo(5, info), ReaderStatus::kNoSuchEntry);
  // Going back rewinds, and the first entry still reads.
  ASSERT_EQ(reader->ReadEntryInfo(0, info), ReaderStatus::kOk);
  // The name confirms the record really is entry 0 after going back.
  EXPECT_EQ(info.name, "ok");
}

// Entry i's data, opened and read to its end through a buffer of chunk
// bytes: what was read, and how the open and the last read went.
struct DataRead {
  // Status of OpenEntryData; when it fails, no read is made and ended stays kOk.
  ReaderStatus opened = ReaderStatus::kOk;
  // Status of the last ReadEntryData call.
  ReaderStatus ended = ReaderStatus::kOk;
  std::string bytes;
  // Size of each non-empty read, in order.
  std::vector<std::size_t> pieces;
};

// Reads until a call fails or returns zero bytes. The zero-byte read marks the end and is not
// recorded in pieces, so an empty entry gives no pieces. Bytes from a failing call are dropped.
DataRead ReadAllData(ArchiveReader& reader, std::int32_t index, std::size_t chunk) {
  DataRead read;
  read.opened = reader.OpenEntryData(index);
  if (read.opened != ReaderStatus::kOk) return read;
  std::vector<char> buffer(chunk);
  for (;;) {
    std::size_t got = 0;
    read.ended = reader.ReadEntryData(buffer, got);
    if (read.ended != ReaderStatus::kOk || got == 0) return read;
    read.bytes.append(buffer.data(), got);
    read.pieces.push_back(got);
  }
}

TEST(ArchiveReader, HandsOutEntryDataChunkByChunk) {
  struct Case {
    Entry entry;
    ReaderStatus opened;
    ReaderStatus ended;
    // Compared when the data ended well.
    std::vector<std::size_t> pieces;
  };
  const std::string text = Compressible(10000);
  const std::string noise = Incompressible(9000, 3);
  // With chunk 4096, text of 10000 bytes comes out as 4096 + 4096 + 1808, and noise of 9000 bytes
  // as 4096 + 4096 + 808. The encrypted and bad-header cases fail at open, so their ended stays
  // kOk.
  const Case cases[] = {
      {File("deflated", text), ReaderStatus::kOk, ReaderStatus::kOk, {4096, 4096, 1808}},
      {File("stored", noise, 0), ReaderStatus::kOk, ReaderStatus::kOk, {4096, 4096, 808}},
      {File("empty stored", "", 0), ReaderStatus::kOk, ReaderStatus::kOk, {}},
      {Flagged(File("deflated, data descriptor", text), kDataDescriptor), ReaderStatus::kOk, ReaderStatus::kOk,
       {4096, 4096, 1808}},
      // What .NET writes for a directory on a stream it cannot seek in.
      {MadeOn(Flagged(File("empty deflate stream\\", ""), kDataDescriptor), 0), ReaderStatus::kOk, ReaderStatus::kOk,
       {}},
      {With(File("wrong CRC, deflated", text), Damage::kWrongCrc), ReaderStatus::kOk, ReaderStatus::kDataError, {}},
      {With(File("wrong CRC, stored", noise, 0), Damage::kWrongCrc), ReaderStatus::kOk, ReaderStatus::kDataError, {}},
      {With(File("broken deflate", text), Damage::kBrokenDeflate), ReaderStatus::kOk, ReaderStatus::kDataError, {}},
      {With(File("short stored", noise, 0), Damage::kShortData), ReaderStatus::kOk, ReaderStatus::kDataError, {}},
      {Flagged(File("encrypted", "ciphertext", 0), kEncrypted), ReaderStatus::kDataError, ReaderStatus::kOk, {}},
      {With(File("bad local header", "x"), Damage::kLocalSignature), ReaderStatus::kBadHeader, ReaderStatus::kOk, {}},
  };
  ScratchDirectory root;
  std::vector<Entry> entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  auto reader = OpenFixture(root, entries);
  ASSERT_TRUE(reader && reader->HasArchive());
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    // The entry name tags every failure inside this iteration.
    SCOPED_TRACE(c.entry.name);
    // Each entry's record read first, as the extraction does.
    ZipEntryInfo info;
    // The status is ignored here; a failing entry is judged by what OpenEntryData reports.
    reader->ReadEntryInfo(i, info);
    DataRead read = ReadAllData(*reader, i, 4096);
    EXPECT_EQ(read.opened, c.opened);
    EXPECT_EQ(read.ended, c.ended);
    // Contents and pieces are compared only when both open and read succeeded; for data errors
    // only the statuses matter.
    if (c.opened != ReaderStatus::kOk || c.ended != ReaderStatus::kOk) continue;
    EXPECT_TRUE(read.bytes == c.entry.data) << read.bytes.size() << " bytes";
    EXPECT_EQ(read.pieces, c.pieces);
  }
}

TEST(ArchiveReader, EntryDataOpensAgainFromItsStart) {
  ScratchDirectory root;
  const std::string text = Compressible(5000);
  auto reader = OpenFixture(root, {File("a", text), File("b", "bee", 0)});
  ASSERT_TRUE(reader && reader->HasArchive());
  std::size_t got = 0;
  std::vector<char> buffer(100);
  // Nothing is open to be read yet.
  EXPECT_EQ(reader->ReadEntryData(buffer, got), ReaderStatus::kNoSuchEntry);
  ASSERT_EQ(reader->OpenEntryData(0), ReaderStatus::kOk);
  ASSERT_EQ(reader->ReadEntryData(buffer, got), ReaderStatus::kOk);
  // A 100-byte buffer on 5000 bytes of data is filled completely.
  EXPECT_EQ(got, 100u);
  ASSERT_EQ(reader->ReadEntryData(buffer, got), ReaderStatus::kOk);
  // The second read continues at offset 100.
  EXPECT_EQ(std::string(buffer.data(), got), text.substr(100, 100));
  // Another entry, back, and the first one whole from its start.
  EXPECT_EQ(ReadAllData(*reader, 1, 100).bytes, "bee");
  // Reopening entry 0 starts again at offset 0, not at 200, so all 5000 bytes come back.
  DataRead again = ReadAllData(*reader, 0, 100);
  EXPECT_EQ(again.ended, ReaderStatus::kOk);
  EXPECT_TRUE(again.bytes == text);
  // Read to its end, the data is closed.
  EXPECT_EQ(reader->ReadEntryData(buffer, got), ReaderStatus::kNoSuchEntry);
  // Index 2 equals the entry count.
  EXPECT_EQ(reader->OpenEntryData(2), ReaderStatus::kNoSuchEntry);
}

TEST(ArchiveReader, LongNamesAreKeptWhole) {
  ScratchDirectory root;
  // A 300-byte name must come back unshortened.
  std::string name(300, 'n');
  auto reader = OpenFixture(root, {File("short", "s"), File(name, "l")});
  ASSERT_TRUE(reader);
  ZipEntryInfo info;
  ASSERT_EQ(reader->ReadEntryInfo(1, info), ReaderStatus::kOk);
  EXPECT_EQ(info.name, name);
  // This size is the long-named entry's own one byte, so the record is read in step past the name.
  EXPECT_EQ(info.uncompressedSize, 1u);
}

TEST(ArchiveReader, OpeningWithoutAnArchive) {
  ScratchDirectory root;
  // A file that does not exist gives no reader at all.
  EXPECT_EQ(ArchiveReader::OpenArchive(root / "missing.zip"), nullptr);
  std::string bytes = BuildArchive({File("a", "a")});
  // Dropping the last ten bytes damages the archive's tail.
  WriteWholeFile(root / "truncated.zip", bytes.substr(0, bytes.size() - 10));
  auto reader = ArchiveReader::OpenArchive(root / "truncated.zip");
  // A file that exists but is no archive still gives a reader, with no archive, no entries, and
  // kNoSuchEntry for every index.
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(reader->HasArchive());
  EXPECT_EQ(reader->EntryCount(), 0);
  ZipEntryInfo info;
  EXPECT_EQ(reader->ReadEntryInfo(0, info), ReaderStatus::kNoSuchEntry);
}

// The archive is shared with readers only while it is open.
TEST(ArchiveReader, HoldsTheArchiveAgainstWriters) {
  ScratchDirectory root;
  auto reader = OpenFixture(root, {File("a", "a")});
  ASSERT_TRUE(reader && reader->HasArchive());
  // Asks for write access while offering to share both reading and writing; this is expected to
  // fail while the reader holds the file.
  HANDLE writer = CreateFileA((root / "a.zip").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  // The handle is closed whatever the outcome, so the next open and the scratch cleanup are not
  // blocked.
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  // After CloseArchive, the same request must succeed.
  reader->CloseArchive();
  writer = CreateFileA((root / "a.zip").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
}

}  // namespace
