/*
 * Checks ExtractArchiveTo and ReadArchiveHead against archives that the zip fixture builds in
 * scratch directories. The table test writes each case's archive, optionally cut short or preceded
 * by leading data, and places any existing files. It then extracts with a recording progress
 * callback and compares three things: the result code, every percent reported and the whole tree
 * left on disk. The other tests cover names beyond GBK, cancelling through the progress reply, the
 * byte and work accounting seen by a keep-alive log, missing inputs, the forms a destination can
 * take, relative paths, path-length limits and the classification of archive heads.
 */
#include "zip/extract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "host/wide_text.h"
#include "support/disk_tree.h"
#include "support/keep_alive_log.h"
#include "support/scratch.h"
#include "zip_fixture.h"

namespace {

using namespace zip_fixture;
using testing_support::DiskItem;
using testing_support::ReadTree;
using testing_support::ScratchDirectory;
using testing_support::WriteWholeFile;

// Only these attribute bits are compared by ExpectTree; other bits, such as the archive bit, are
// masked off, so whatever extraction leaves there passes.
constexpr DWORD kKeptBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr std::int32_t kSep2020 = 1600000000;    // 2020-09-13 12:26:40 UTC
constexpr std::int32_t kJul2017 = 1500000000;    // 2017-07-14 02:40:00 UTC
constexpr std::int32_t kMay2014 = 1400000000;    // 2014-05-13 16:53:20 UTC
constexpr std::int32_t kBefore1970 = -34560000;  // 1968-11-27 00:00:00 UTC

// What must be at a path below the destination; without contents a directory.
struct Expected {
  // Relative to the destination with '/' separators; ExpectTree prefixes "outer/dest/" to match
  // the keys ReadTree gives.
  std::string path;
  std::optional<std::string> contents;
  // Left unset, ExpectTree compares the item's own time with itself, so any time passes.
  std::optional<std::int64_t> modified = std::nullopt;
  std::optional<std::int64_t> accessed = std::nullopt;
  // Compared with the item's attributes masked by kKeptBits; the default 0 demands that none of
  // the three bits is set.
  DWORD keptBits = 0;
};

// No contents makes this a directory; its times and bits are not checked.
Expected Dir(std::string path) { return Expected{std::move(path), std::nullopt}; }
Expected Content(std::string path, std::string contents) { return Expected{std::move(path), std::move(contents)}; }
// Both times are seconds since 1970, the same scale as the fixture's kDosTimeUnix and the k*
// constants above.
Expected Timed(std::string path, std::string contents, std::int64_t modified, std::int64_t accessed) {
  return Expected{std::move(path), std::move(contents), modified, accessed};
}

// A file placed in the destination before the extraction.
struct Existing {
  std::string path;
  std::optional<std::string> contents;  // without: a directory
  // Applied with SetFileAttributesA after the contents are written; a directory entry ignores it.
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

struct ExtractionCase {
  std::string title;
  std::vector<Entry> entries;
  // The code ExtractArchiveTo must return, such as kExtractCompleted or kExtractFailed.
  int result;
  // Everything that must be under the destination; any other item fails as unexpected.
  std::vector<Expected> disk;
  // Every value handed to the progress callback, in order. With n entries it runs 0, then 100*i/n
  // truncated, then 100; for seven entries, 100*2/7 = 28.57 gives 28.
  std::vector<int> percents;
  std::vector<Existing> existing = {};
  // Bytes cut from the end of the built archive before it is written.
  std::size_t truncate = 0;
  // Bytes before the archive, its offsets left as they were.
  std::string leadingData = {};
};

// Two entries where the second is refused before anything is written.
ExtractionCase SecondEntryRefused(std::string title, Entry second) {
  // Only the closing 100 is reported and the disk list is empty: the refusal comes before the
  // destination is even created.
  return ExtractionCase{std::move(title), {File("first.txt", "1"), std::move(second)}, kExtractFailed, {}, {100}};
}

// Two entries where the second fails once the first is prepared: nothing of
// either stays.
ExtractionCase SecondEntryFails(std::string title, Entry second) {
  // A 0 is reported before the failure, then the closing 100; the empty disk list shows the first
  // entry's file is gone again.
  return ExtractionCase{std::move(title), {File("first.txt", "1"), std::move(second)}, kExtractFailed, {}, {0, 100}};
}

std::vector<ExtractionCase> Cases() {
  // Deflates across several 64 KiB writes, while noise stays near its own size and also spans more
  // than one write.
  std::string big = Compressible(200000);
  std::string noise = Incompressible(70000, 1);
  std::vector<ExtractionCase> cases = {
      {"stored, deflated, empty and directory entries",
       {Directory("docs/", kDosDirectory), Directory("tree", kUnixDirectory), File("docs/readme.txt", "hello", 0),
        File("docs/big.bin", big), File("noise.bin", noise), File("empty.txt", "", 0),
        File("empty-deflated.txt", "", 8)},
       kExtractCompleted,
       {Dir("docs"), Dir("tree"), Timed("docs/readme.txt", "hello", kDosTimeUnix, kDosTimeUnix),
        Timed("docs/big.bin", big, kDosTimeUnix, kDosTimeUnix), Content("noise.bin", noise),
        Timed("empty.txt", "", kDosTimeUnix, kDosTimeUnix), Content("empty-deflated.txt", "")},
       {0, 14, 28, 42, 57, 71, 85, 100}},
      {"data descriptors",
       {Flagged(File("deflated.txt", big), kDataDescriptor), Flagged(File("stored.txt", "plain", 0), kDataDescriptor)},
       kExtractCompleted,
       {Content("deflated.txt", big), Content("stored.txt", "plain")},
       {0, 50, 100}},
      {"extended time stamps",
       {Extra(File("m.txt", "m"), TimestampBlock(1, {kSep2020})),
        Extra(File("ma.txt", "ma"), TimestampBlock(3, {kSep2020, kJul2017})),
        Extra(File("mac.txt", "mac"), TimestampBlock(7, {kSep2020, kJul2017, kMay2014})),
        Extra(File("after-other-block.txt", "o"),
              ExtraBlock(0x7875, std::string("\x01\x04\xe8\x03\x00\x00\x04\xe8\x03\x00\x00", 11)) +
                  TimestampBlock(3, {kMay2014, kSep2020})),
        Extra(File("announced-not-there.txt", "a"), TimestampBlock(7, {kJul2017})),
        Extra(File("beyond-the-field.txt", "b"), TimestampBlock(3, {kMay2014}, 9)),
        Extra(File("second-block-ignored.txt", "s"), TimestampBlock(1, {kSep2020}) + TimestampBlock(3, {kMay2014, kMay2014})),
        Extra(File("before-1970.txt", "p"), TimestampBlock(1, {kBefore1970}))},
       kExtractCompleted,
       {Timed("m.txt", "m", kSep2020, kDosTimeUnix), Timed("ma.txt", "ma", kSep2020, kJul2017),
        Timed("mac.txt", "mac", kSep2020, kJul2017), Timed("after-other-block.txt", "o", kMay2014, kSep2020),
        Timed("announced-not-there.txt", "a", kJul2017, kDosTimeUnix),
        Timed("beyond-the-field.txt", "b", kMay2014, kDosTimeUnix),
        Timed("second-block-ignored.txt", "s", kSep2020, kDosTimeUnix),
        Timed("before-1970.txt", "p", kBefore1970, kDosTimeUnix)},
       {0, 12, 25, 37, 50, 62, 75, 87, 100}},
      {"UTF-8 names in the ANSI code page, GBK names as stored",
       {Flagged(Directory("中文/"), kUtf8Name), Flagged(File("中文/说明.txt", "utf8"), kUtf8Name),
        Directory("\x81\x5C/"), File("\x81\x5C/inside.txt", "trail byte"), File("\x95\x5C.txt", "gbk")},
       kExtractCompleted,
       {Dir("\xD6\xD0\xCE\xC4"), Content("\xD6\xD0\xCE\xC4/\xCB\xB5\xC3\xF7.txt", "utf8"), Dir("\x81\x5C"),
        Content("\x81\x5C/inside.txt", "trail byte"), Content("\x95\x5C.txt", "gbk")},
       {0, 20, 40, 60, 80, 100}},
      {"read-only, hidden and system targets are replaced",
       {File("ro.txt", "new ro"), File("hidden.txt", "new hidden"), File("system.txt", "new system"),
        File("plain.txt", "new")},
       kExtractCompleted,
       {Content("ro.txt", "new ro"), Content("hidden.txt", "new hidden"), Content("system.txt", "new system"),
        Content("plain.txt", "new")},
       {0, 25, 50, 75, 100},
       {{"ro.txt", "old", FILE_ATTRIBUTE_READONLY},
        {"hidden.txt", "old", FILE_ATTRIBUTE_HIDDEN},
        {"system.txt", "old", FILE_ATTRIBUTE_SYSTEM},
        {"plain.txt", "old and longer than the new contents", FILE_ATTRIBUTE_NORMAL}}},
      {"a failed entry leaves every target as it was",
       {File("data.xp3", "patched"), With(File("keep.xp3", "patched"), Damage::kWrongCrc)},
       kExtractFailed,
       {Expected{"keep.xp3", "original", std::nullopt, std::nullopt, FILE_ATTRIBUTE_READONLY}},
       {0, 100},
       {{"keep.xp3", "original", FILE_ATTRIBUTE_READONLY}}},
      {"a directory where a file entry goes stays a directory",
       {File("first.txt", "1"), File("taken", "x")},
       kExtractFailed,
       {Dir("taken")},
       {0, 50, 100},
       {{"taken", std::nullopt}}},
      {"corrupt local header at entry 2: nothing is written",
       {File("e0.txt", "0"), File("e1.txt", "1"), With(File("e2.txt", "2"), Damage::kLocalSignature), File("e3.txt", "3")},
       kExtractFailed,
       {},
       {100}},
      {"truncated archive",
       {File("a.txt", "a"), File("b.txt", "b")},
       kExtractFailed,
       {},
       {100},
       {},
       10},
      {"archive with no entries fails the signature test", {}, kExtractFailed, {}, {100}},
      {"directories the archive does not list are made, once, inside the destination",
       {MadeOn(File("data/scenario/ch1/a.ks", "a"), 0), MadeOn(File("data/scenario/ch1/b.ks", "b"), 0),
        MadeOn(File("data/scenario/c.ks", "c"), 0), MadeOn(File("data/image/d.png", noise), 0),
        MadeOn(File("top.txt", "t"), 0)},
       kExtractCompleted,
       {Dir("data"), Dir("data/scenario"), Dir("data/scenario/ch1"), Content("data/scenario/ch1/a.ks", "a"),
        Content("data/scenario/ch1/b.ks", "b"), Content("data/scenario/c.ks", "c"), Dir("data/image"),
        Content("data/image/d.png", noise), Content("top.txt", "t")},
       {0, 20, 40, 60, 80, 100}},
      {"names ending in a separator are directories whatever their attributes",
       {Directory("META-INF/", 0), File("META-INF/MANIFEST.MF", "Manifest-Version: 1.0"), Directory("empty\\", 0x20),
        File("notdir/", "", 0)},
       kExtractCompleted,
       {Dir("META-INF"), Content("META-INF/MANIFEST.MF", "Manifest-Version: 1.0"), Dir("empty"), Dir("notdir")},
       {0, 25, 50, 75, 100}},
      {"backslashes separate, and the same rules hold across both",
       {MadeOn(File("data\\x.ks", "x"), 0), MadeOn(File("data\\sub/y.ks", "y"), 0),
        MadeOn(File("\x81\x5C\\z.txt", "trail byte"), 0)},
       kExtractCompleted,
       {Dir("data"), Content("data/x.ks", "x"), Dir("data/sub"), Content("data/sub/y.ks", "y"), Dir("\x81\x5C"),
        Content("\x81\x5C/z.txt", "trail byte")},
       {0, 33, 66, 100}},
      {"\".\" components mean nothing, \"./\" is the destination",
       {Directory("./"), Directory("./data/"), File("./readme.txt", "r"), File("./data/./x.ks", "x"),
        File("a/./b.txt", "b")},
       kExtractCompleted,
       {Content("readme.txt", "r"), Dir("data"), Content("data/x.ks", "x"), Dir("a"), Content("a/b.txt", "b")},
       {0, 20, 40, 60, 80, 100}},
      {"a stub before the first local header",
       {File("a.txt", "a"), File("sub/b.txt", big)},
       kExtractCompleted,
       {Content("a.txt", "a"), Dir("sub"), Content("sub/b.txt", big)},
       {0, 50, 100},
       {},
       0,
       "MZ" + std::string(5000, '\x90')},
      {"leading data before an archive that lists nothing",
       {},
       kExtractFailed,
       {},
       {100},
       {},
       0,
       std::string(40, '\0')},
      {"names from the Unicode Path field when its CRC-32 matches the stored name",
       {CentralExtra(MadeOn(File("fallback1.txt", "u"), 0), UnicodePathBlock("fallback1.txt", "说明.txt")),
        CentralExtra(MadeOn(File("fallback2.txt", "s"), 0), UnicodePathBlock("renamed.txt", "其他.txt"))},
       kExtractCompleted,
       {Content("\xCB\xB5\xC3\xF7.txt", "u"), Content("fallback2.txt", "s")},
       {0, 50, 100}},
      SecondEntryFails("a file where a directory level is needed", File("first.txt/b.txt", "b")),
      SecondEntryRefused("local header names another method", With(File("b.txt", "b"), Damage::kLocalMethod)),
      SecondEntryRefused("method neither stored nor deflated", File("b.bz2", "b", 12)),
      SecondEntryRefused("local extra field beyond the end", With(File("b.txt", "b"), Damage::kLocalExtraBeyondEnd)),
      SecondEntryFails("inflate error", With(File("b.bin", big), Damage::kBrokenDeflate)),
      SecondEntryFails("CRC-32 mismatch, deflated", With(File("b.bin", big), Damage::kWrongCrc)),
      SecondEntryFails("CRC-32 mismatch, stored", With(File("b.bin", noise, 0), Damage::kWrongCrc)),
      SecondEntryFails("stored data shorter than its size", With(File("b.bin", noise, 0), Damage::kShortData)),
      SecondEntryRefused("encrypted entry", Flagged(File("b.txt", "ciphertext", 0), kEncrypted)),
      SecondEntryRefused("invalid UTF-8 name", Flagged(File("\xC3\x28.txt", "e"), kUtf8Name)),
  };
  // Each hostile name follows an ordinary first.txt; because the expected disk is empty, the
  // refusal must come before first.txt is written. The names cover parent-directory escapes,
  // rooted and drive paths, a stream suffix, device names and characters a Windows name cannot
  // hold.
  for (const char* hostile : {"../escaped.txt", "..\\escaped.txt", "sub/../../escaped.txt", "a\\..\\..\\escaped.txt",
                              "./../escaped.txt", ". ./escaped.txt",
                              "/rooted.txt", "\\rooted.txt", "C:drive.txt", "C:\\drive.txt", "first.txt:stream",
                              "NUL", "sub/con.txt", "Com1.log", "aux .txt", "star*.txt", "bar|.txt", "tab\t.txt"}) {
    cases.push_back(SecondEntryRefused(std::string("hostile name ") + hostile, File(hostile, "evil")));
  }
  // A directory entry that escapes is refused the same way as a file.
  cases.push_back(SecondEntryRefused("hostile directory name", Directory("../escaped/")));
  return cases;
}

// Collects what the progress callback receives; the extraction gets it as the void* context.
struct Recorder {
  std::vector<int> percents;
  int cancelAt = -1;  // the call whose reply cancels
};

// Returns false, asking to cancel, only on the call whose zero-based index equals cancelAt. With
// cancelAt = 1, the first call (index 0) returns true and the second returns false; the default -1
// never cancels.
bool Record(void* context, int percent) {
  auto* recorder = static_cast<Recorder*>(context);
  recorder->percents.push_back(percent);
  return static_cast<int>(recorder->percents.size()) - 1 != recorder->cancelAt;
}

void WriteArchive(const std::string& path, const std::vector<Entry>& entries, std::size_t truncate = 0,
                  const std::string& leadingData = {}) {
  std::string bytes = BuildArchive(entries);
  // A truncate of 0 leaves the bytes whole; otherwise the last truncate bytes are dropped.
  bytes.resize(bytes.size() - truncate);
  // Leading data goes in front after the cut, and the offsets inside the archive stay as built, so
  // the reader must find the archive behind the stub.
  WriteWholeFile(path, leadingData + bytes);
}

// The destination is there after a completed extraction, or when it was
// there before; a failed one removes what it made.
void ExpectTree(const std::string& root, const std::vector<Expected>& expected, bool destinationStays) {
  // Reads the whole scratch root, so the archive and the outer folder appear beside the
  // destination's contents.
  std::map<std::string, DiskItem> tree = ReadTree(root);
  std::map<std::string, const Expected*> wanted;
  for (const Expected& e : expected) wanted["outer/dest/" + e.path] = &e;
  for (const auto& [path, item] : tree) {
    // The archive and the two container levels are not in the expected list; whether the
    // destination survived is checked at the end instead.
    if (path == "dt.bin" || path == "outer" || path == "outer/dest") continue;
    auto found = wanted.find(path);
    if (found == wanted.end()) {
      ADD_FAILURE() << "unexpected " << path;
      continue;
    }
    const Expected& e = *found->second;
    EXPECT_EQ(item.directory, !e.contents.has_value()) << path;
    EXPECT_TRUE(!e.contents || item.contents == *e.contents) << path << " holds other bytes";
    EXPECT_EQ(item.attributes & kKeptBits, e.keptBits) << path;
    // value_or makes an unset expected time compare equal to whatever is on disk.
    EXPECT_EQ(item.modified, e.modified.value_or(item.modified)) << path;
    EXPECT_EQ(item.accessed, e.accessed.value_or(item.accessed)) << path;
    // Matched items are erased so that what remains in wanted is reported as missing.
    wanted.erase(found);
  }
  for (const auto& [path, e] : wanted) ADD_FAILURE() << "missing " << path;
  // A failed extraction into a destination it created must remove the destination as well.
  EXPECT_EQ(tree.count("outer/dest") == 1, destinationStays);
}

// The destination is created only when there is something to place, so for the other cases it does
// not exist until extraction makes it.
void PlaceExisting(const std::string& destination, const std::vector<Existing>& existing) {
  if (existing.empty()) return;
  // Fails if the folder already exists; each case starts from a fresh scratch root, where it does
  // not.
  ASSERT_TRUE(CreateDirectoryA(destination.c_str(), nullptr));
  for (const Existing& item : existing) {
    std::string path = destination + "\\" + item.path;
    if (!item.contents) {
      ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
      continue;
    }
    WriteWholeFile(path, *item.contents);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), item.attributes));
  }
}

// Every case gets its own scratch root, so nothing carries over from one case to the next.
TEST(ExtractArchive, FixtureTable) {
  for (const ExtractionCase& c : Cases()) {
    SCOPED_TRACE(c.title);
    ScratchDirectory root;
    // Only the outer level is made; dest is left for the extraction to create.
    ASSERT_TRUE(CreateDirectoryA((root / "outer").c_str(), nullptr));
    WriteArchive(root / "dt.bin", c.entries, c.truncate, c.leadingData);
    PlaceExisting(root / "outer\\dest", c.existing);
    Recorder recorder;
    // The destination is given with a trailing backslash; DestinationForms covers the form without
    // it.
    EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "outer\\dest\\", ExtractProgress{&Record, &recorder}), c.result);
    EXPECT_EQ(recorder.percents, c.percents);
    // The destination must remain after a completed run, or when PlaceExisting made it beforehand.
    ExpectTree(root.path(), c.disk, c.result == kExtractCompleted || !c.existing.empty());
  }
}

// The names of a folder's entries, as the platform's wide listing gives them.
std::vector<std::wstring> WideNamesIn(const std::wstring& folder) {
  // An empty result also stands for a folder that cannot be listed.
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  // The wide API lists names outside the ANSI code page exactly.
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  // std::wstring sorts by UTF-16 code unit, so the expectations below follow that order.
  std::sort(names.begin(), names.end());
  return names;
}

// Names GBK cannot spell, flagged UTF-8 and undeclared from Unix, into a
// destination GBK cannot spell either: each is written under its own name
// ("â" is not the "a" best fit would make of it).
TEST(ExtractArchive, NamesBeyondGbkAreWrittenUnderTheirOwnNames) {
  ScratchDirectory root;
  WriteArchive(root / "dt.bin",
               {Flagged(File("Gr\xC3\xB6\xC3\x9F" "e.txt", "g"), kUtf8Name),
                Flagged(File("\xC3\xB6/\xC3\xA4.txt", "a"), kUtf8Name),
                Flagged(File("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt", "k"), kUtf8Name),
                MadeOn(File("\xE3\x83\xB4\xE3\x83\xBB\xE3\x80\x9C.txt", "j"), 3),
                Flagged(File("emoji \xF0\x9F\x98\x80.txt", "e"), kUtf8Name),
                Flagged(File("\xC3\xA2.txt", "b"), kUtf8Name)});
  // The destination is built in wide form and handed to the extractor through GbkSupersetFromWide,
  // because its last level holds a character GBK cannot spell.
  const std::wstring destination = *text::WideFromGbk(root.path()) + L"\\J\u00F6rg";
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", *text::GbkSupersetFromWide(destination), ExtractProgress{}),
            kExtractCompleted);
  // In code-unit order: 'G' (0x47) comes before 'e' (0x65), then U+00E2 before U+00F6, and both
  // come before U+30F4 and U+D55C. The entry marked MadeOn 3 carries no UTF-8 flag but is still
  // written under the same name.
  EXPECT_EQ(WideNamesIn(destination),
            (std::vector<std::wstring>{L"Gr\u00F6\u00DFe.txt", L"emoji \U0001F600.txt", L"\u00E2.txt", L"\u00F6",
                                       L"\u30F4\u30FB\u301C.txt", L"\uD55C\uAD6D\uC5B4.txt"}));
  // The ö/ä.txt entry makes a directory named ö holding ä.txt.
  EXPECT_EQ(WideNamesIn(destination + L"\\\u00F6"), std::vector<std::wstring>{L"\u00E4.txt"});
}

TEST(ExtractArchive, ProgressReplyCancelsAfterTheCurrentEntry) {
  ScratchDirectory root;
  ASSERT_TRUE(CreateDirectoryA((root / "outer").c_str(), nullptr));
  WriteArchive(root / "dt.bin", {File("a", "a"), File("b", "b"), File("c", "c"), File("d", "d")});
  Recorder recorder;
  // The reply to the second notification, 25, is the one that cancels.
  recorder.cancelAt = 1;
  // A cancelled run still counts as completed.
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "outer\\dest", ExtractProgress{&Record, &recorder}),
            kExtractCompleted);
  // No closing notification after a cancel.
  EXPECT_EQ(recorder.percents, (std::vector<int>{0, 25}));
  // a and b are on disk and c and d are not: the entry in progress when the cancelling reply came
  // is finished, and nothing after it is started.
  ExpectTree(root.path(), {Content("a", "a"), Content("b", "b")}, true);
}

TEST(ExtractArchive, TellsTheBytesAheadAndHearsOfEveryPieceOfWork) {
  ScratchDirectory root;
  // The seed, 7, fixes these incompressible bytes, so the piece sizes below stay the same.
  const std::string movie = Incompressible(200000, 7);
  const std::string stored = Compressible(70000);
  WriteArchive(root / "dt.bin", {File("movie.wmv", movie), Directory("data/"), File("data/a.ks", "script"),
                                 File("stored.bin", stored, 0), File("empty", "")});
  testing_support::KeepAliveLog log;
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "dest", ExtractProgress{nullptr, nullptr, log.get()}),
            kExtractCompleted);
  // 200000 + 6 + 70000 = 270006 bytes; the directory and the empty file add nothing.
  const std::uint64_t total = movie.size() + 6 + stored.size();
  ASSERT_EQ(log.expectations.size(), 1u);
  EXPECT_EQ(log.expectations[0].bytes, total);
  EXPECT_EQ(log.expectations[0].writtenBefore, 0u);
  EXPECT_EQ(log.Written(), total);
  // Chunk by chunk, deflated and stored alike.
  EXPECT_EQ(log.WritingPieces(), (std::vector<std::uint64_t>{65536, 65536, 65536, 3392, 6, 65536, 4464}));
  // Besides, once for every entry counted, every entry extracted and every
  // file put in its place.
  EXPECT_EQ(log.pieces.size() - log.WritingPieces().size(), 2 * 5u + 4);
  // No waits are recorded during this extraction.
  EXPECT_EQ(log.waits, std::vector<DWORD>{});
  EXPECT_TRUE(testing_support::ReadWholeFile(root / "dest\\movie.wmv") == movie);
}

TEST(ExtractArchive, MissingInputs) {
  ScratchDirectory root;
  Recorder recorder;
  ExtractProgress progress{&Record, &recorder};
  // An empty archive path or destination is rejected before any progress call.
  EXPECT_EQ(ExtractArchiveTo("", root / "dest", progress), kExtractMissingInput);
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", "", progress), kExtractMissingInput);
  EXPECT_TRUE(recorder.percents.empty());
  // A nonexistent archive still produces the closing 100, and the destination is not created.
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "dest", progress), kExtractMissingInput);
  EXPECT_EQ(recorder.percents, (std::vector<int>{100}));
  EXPECT_FALSE(testing_support::Exists(root / "dest"));
}

TEST(ExtractArchive, DestinationForms) {
  ScratchDirectory root;
  WriteArchive(root / "dt.bin", {File("f.txt", "f")});
  ExtractProgress none{nullptr, nullptr};
  // Missing levels are created; no trailing backslash gets one inserted.
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "a\\b\\c", none), kExtractCompleted);
  // Each missing level of a\b\c is made before f.txt is written.
  EXPECT_EQ(testing_support::ReadWholeFile(root / "a\\b\\c\\f.txt"), "f");
  // A destination whose last character ends in 0x5C is no separator: the
  // levels are that character's directory and a backslash is inserted.
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "x\\\x81\x5C", none), kExtractCompleted);
  EXPECT_EQ(testing_support::ReadWholeFile(root / "x\\\x81\x5C\\f.txt"), "f");
  // A destination that ends in a lead byte would swallow the separator.
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "y\\\x81", none), kExtractFailed);
  // The failure leaves not even the first level, y, behind.
  EXPECT_FALSE(testing_support::Exists(root / "y"));
  // A level that cannot be created: a file is in the way.
  WriteWholeFile(root / "file", "");
  // Creating sub under a plain file fails, so the whole run fails.
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "file\\sub\\", none), kExtractFailed);
}

// A relative destination resolves against the current directory, and there
// the directories of an entry are made even when the archive lists none.
TEST(ExtractArchive, RelativeArchiveAndDestination) {
  ScratchDirectory root;
  char previous[MAX_PATH];
  // The current directory belongs to the whole process, so it is saved here and restored before
  // any expectation is checked.
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(root.path().c_str()));
  WriteArchive("dt.bin", {File("sub/deep/x.txt", "x"), File("top.txt", "t")});
  int result = ExtractArchiveTo("dt.bin", "out\\", ExtractProgress{nullptr, nullptr});
  // Restored before the checks so the following tests run in the original directory whatever the
  // result.
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(result, kExtractCompleted);
  EXPECT_EQ(testing_support::ReadWholeFile(root / "out\\sub\\deep\\x.txt"), "x");
  EXPECT_EQ(testing_support::ReadWholeFile(root / "out\\top.txt"), "t");
}

// Names up to the platform's path limit pass; one byte more fails, whether
// the name alone or the joined path is too long.
TEST(ExtractArchive, LongNames) {
  ScratchDirectory root;
  std::string destination = root / "d\\";
  // MAX_PATH is 260 and the terminator takes 1, so a path may hold 259 bytes; if the destination
  // is 40 bytes, room is 219.
  std::size_t room = MAX_PATH - 1 - destination.size();  // longest name for a 259-byte path
  // "sub/" plus room - 4 n's is exactly room bytes, so the joined path is 259 bytes.
  std::string fits = "sub/" + std::string(room - 4, 'n');
  // One byte longer: the joined path is 260 bytes and must fail even though sub/ exists.
  std::string oneTooMany = "sub/" + std::string(room - 3, 'n');
  ExtractProgress none{nullptr, nullptr};

  WriteArchive(root / "dt.bin", {Directory("sub/"), File(fits, "fits")});
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", destination, none), kExtractCompleted);
  std::string written = destination + fits;
  // Index destination.size() + 3 is the '/' after "sub"; a backslash there gives the on-disk path.
  written[destination.size() + 3] = '\\';
  EXPECT_EQ(testing_support::ReadWholeFile(written), "fits");

  WriteArchive(root / "dt.bin", {Directory("sub/"), File(oneTooMany, "joined path too long")});
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", destination, none), kExtractFailed);

  // A name of 260 bytes is too long on its own, whatever the destination.
  WriteArchive(root / "dt.bin", {File(std::string(MAX_PATH, 'x'), "name too long")});
  EXPECT_EQ(ExtractArchiveTo(root / "dt.bin", root / "e", none), kExtractFailed);
  // The check for the 259-byte prefix makes sure the name was not cut down to fit.
  EXPECT_FALSE(testing_support::Exists(root / "e\\" + std::string(MAX_PATH - 1, 'x')));
}

TEST(ReadArchiveHead, TableOfHeads) {
  struct Case {
    const char* title;
    std::string bytes;
    ArchiveHead head;
  };
  // Builds a 32-byte local header: the signature, zeros, the upper two bytes of the uncompressed
  // size at 24–25 and the name length at 26–27, both little-endian.
  auto head = [](std::uint8_t upperSizeLow, std::uint8_t upperSizeHigh, std::uint16_t nameLength) {
    std::string h("PK\x03\x04", 4);
    // 32 bytes are enough for a head to be read; the "31 bytes" case shows one fewer is refused.
    h.resize(32, '\0');
    h[24] = static_cast<char>(upperSizeLow);
    h[25] = static_cast<char>(upperSizeHigh);
    h[26] = static_cast<char>(nameLength & 0xFF);
    h[27] = static_cast<char>(nameLength >> 8);
    return h;
  };
  std::vector<Case> cases = {
      {"a real archive", BuildArchive({File("a", "a")}), ArchiveHead::kLocalHeader},
      {"name of one byte", head(0, 0, 1), ArchiveHead::kLocalHeader},
      {"empty name, 64 KiB or more uncompressed", head(1, 0, 0), ArchiveHead::kLocalHeader},
      {"empty name, small entry", head(0, 0, 0), ArchiveHead::kRefused},
      {"name length with the sign bit", head(0, 0, 0x8000), ArchiveHead::kRefused},
      {"31 bytes", head(0, 0, 1).substr(0, 31), ArchiveHead::kRefused},
      {"another signature", "PK\x05\x06" + head(0, 0, 1).substr(4), ArchiveHead::kLeadingData},
      {"a stub", "MZ" + BuildArchive({File("a", "a")}), ArchiveHead::kLeadingData},
      {"only an end-of-central-directory record", BuildArchive({}), ArchiveHead::kRefused},
  };
  ScratchDirectory root;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    WriteWholeFile(root / "head", c.bytes);
    EXPECT_EQ(ReadArchiveHead(root / "head"), c.head);
  }
  // A file that cannot be opened is refused rather than treated as leading data.
  EXPECT_EQ(ReadArchiveHead(root / "missing"), ArchiveHead::kRefused);
}

}  // namespace
