/*
 * Tests the form description reader end to end: blocks built by the encoder are read back through
 * an exact-size heap copy. The resulting templates are checked for their windows, kept values,
 * unit lookup and handler relocation. Most tests start from the sample block and store one dword
 * at a position SampleBlock computes. A table of malformed cases drives the rejection test, each
 * case applied to a fresh block. The id predicate tests pin which unit ids count as windows,
 * window units and menu items.
 */
#include "form/description/form_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "description_fixtures.h"
#include "form/description/form_description_stream.h"
#include "form/description/form_description_writer.h"

namespace {

using fixtures::kCode;
using fixtures::ReadExactCopy;
using fixtures::SampleBlock;

// Two windows with different kept texts, the second with a single bare unit bound to 0xFF, so
// values cannot be confused between templates.
std::vector<std::uint8_t> TwoWindowBlock() {
  WindowDescription first = fixtures::SampleWindow();
  first.firstKeptText = "one";
  WindowDescription second;
  second.window = 0x53010002;
  second.tableValue = 0xDEADBEEF;
  second.secondKeptText = "two";
  UnitRecordFields unit;
  unit.bindings = {{0, 0xFF}};
  second.units = {{0x06010000, EncodeUnitRecord(unit)}};
  return EncodeFormDescription(std::vector{first, second});
}

TEST(ReadFormDescription, ReadsEveryWindowWithItsKeptValuesAndUnits) {
  std::vector<std::uint8_t> block = TwoWindowBlock();
  auto templates = ReadExactCopy(block);
  ASSERT_TRUE(templates);
  ASSERT_EQ(templates->size(), 2u);

  const WindowTemplate& first = (*templates)[0];
  EXPECT_EQ(first.window, fixtures::kWindow);
  EXPECT_EQ(first.firstKeptValue, 11u);
  EXPECT_EQ(first.secondKeptValue, 0x19010003u);
  EXPECT_EQ(first.firstKeptText, "one");
  EXPECT_EQ(first.secondKeptText, "");
  EXPECT_EQ(first.unitCount, 4u);
  EXPECT_TRUE(first.pristineUnitBuffer.empty());

  const WindowTemplate& second = (*templates)[1];
  EXPECT_EQ(second.window, 0x53010002u);
  EXPECT_EQ(second.secondKeptText, "two");
  EXPECT_EQ(second.unitCount, 1u);
  auto unit = UnitAt(second, 0);
  ASSERT_TRUE(unit);
  // The raw handler 0xFF comes back relocated by the code image's start.
  EXPECT_EQ(FindEventBinding(RecordOf(second, *unit), 0), kCode.start + 0xFF);
}

TEST(ReadFormDescription, RelocatesHandlersAndLeavesEverythingElseAsCarried) {
  SampleBlock block = fixtures::MakeSampleBlock();
  auto templates = ReadExactCopy(block.bytes);
  ASSERT_TRUE(templates);
  const WindowTemplate& t = templates->front();
  // Template unitBuffer indices line up with the block's bytes from kUnitBuffer on, so byte i of
  // one is compared with byte i of the other.
  const std::uint8_t* buffer = block.bytes.data() + SampleBlock::kUnitBuffer;
  ASSERT_EQ(t.unitBuffer.size(), block.unitBufferLength());

  // Only the four handler dwords differ from the carried buffer.
  std::vector<std::size_t> handlers;
  for (std::uint32_t i = 0; i < t.unitCount; ++i) {
    auto unit = UnitAt(t, i);
    ASSERT_TRUE(unit);
    auto layout = WalkUnitRecord(RecordOf(t, *unit));
    ASSERT_TRUE(layout);
    // Each binding is 8 bytes, an event dword and then a handler dword, so handlers lie at
    // bindings.offset + 4 and every 8 bytes after. recordStart turns a record offset into a unit
    // buffer offset.
    for (std::uint32_t at = layout->bindings.offset + 4; at < layout->bindings.offset + layout->bindings.length;
         at += 8)
      handlers.push_back(unit->recordStart + at);
  }
  // One handler for the window unit, two for the button, one for the second button and none for
  // the zip unit.
  ASSERT_EQ(handlers.size(), 4u);
  for (std::size_t i = 0; i < t.unitBuffer.size(); ++i) {
    bool inHandler = std::any_of(handlers.begin(), handlers.end(), [i](std::size_t h) { return i >= h && i < h + 4; });
    if (!inHandler) {
      ASSERT_EQ(t.unitBuffer[i], buffer[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(LoadDword(t.unitBuffer.data() + handlers[0]), kCode.start + 0x10);
  EXPECT_EQ(LoadDword(t.unitBuffer.data() + handlers[1]), kCode.start + 0x20);
  EXPECT_EQ(LoadDword(t.unitBuffer.data() + handlers[2]), 0u) << "-1 is no handler";
  EXPECT_EQ(LoadDword(t.unitBuffer.data() + handlers[3]), kCode.start + 0x30);
}

TEST(ReadFormDescription, EmptyBlocksAndEmptyTablesHoldNoWindows) {
  std::vector<std::uint8_t> negativeTable = {0xFF, 0xFF, 0xFF, 0xFF};
  std::vector<std::uint8_t> shortTable = {4, 0, 0, 0, 1, 0, 1, 0x52};  // less than one window's 8 bytes
  // An empty block, a table length of 0xFFFFFFFF and a 4-byte table each read as success with no
  // windows, not as failure.
  for (const auto& block : {std::vector<std::uint8_t>{}, negativeTable, shortTable}) {
    auto templates = ReadExactCopy(block);
    ASSERT_TRUE(templates);
    EXPECT_TRUE(templates->empty());
  }
}

TEST(ReadFormDescription, IgnoresTheSecondTableDwordAndTrailingBytes) {
  SampleBlock block = fixtures::MakeSampleBlock();
  auto expected = ReadExactCopy(block.bytes);
  // With the table length at offset 0, offset 8 is the second dword of the only table entry.
  // Changing it and adding a trailing byte must leave the unit buffer as it was first read.
  block.Store(8, 0xFFFFFFFF);
  block.bytes.push_back(0xAB);
  auto templates = ReadExactCopy(block.bytes);
  ASSERT_TRUE(templates && expected);
  EXPECT_EQ(templates->front().unitBuffer, expected->front().unitBuffer);
}

TEST(ReadFormDescription, RecordsMayEndInsideTheirTrailingReservedBytes) {
  // The blob of such a record is empty; nothing reads the reserved bytes.
  UnitRecordFields fields;
  std::vector<std::uint8_t> record = EncodeUnitRecord(fields);
  // An empty-field record ends with 20 reserved bytes and no blob, so cutting 7 bytes leaves it
  // ending inside those bytes.
  record.resize(record.size() - 7);
  WindowDescription w;
  w.window = fixtures::kWindow;
  w.units = {{fixtures::kWindowUnit, record}};
  auto templates = ReadExactCopy(EncodeFormDescription(std::span(&w, 1)));
  ASSERT_TRUE(templates);
  auto unit = UnitAt(templates->front(), 0);
  ASSERT_TRUE(unit);
  EXPECT_TRUE(PropertyBlobOf(RecordOf(templates->front(), *unit)).empty());
}

TEST(ReadFormDescription, RejectsACodeImageThatCouldNotTellHandlersFromNone) {
  SampleBlock block = fixtures::MakeSampleBlock();
  // Handlers become start plus offset. With start 0, offset 0 would become 0, the no-handler
  // value. 0xFFFFFF00 + 0x101 passes 2^32, while 0xFFFFFF00 + 0x100 ends exactly at 2^32 and is
  // accepted.
  EXPECT_FALSE(ReadExactCopy(block.bytes, CodeImage{0, 0x100})) << "address 0 would be no handler";
  EXPECT_FALSE(ReadExactCopy(block.bytes, CodeImage{0xFFFFFF00, 0x101})) << "addresses would wrap";
  EXPECT_TRUE(ReadExactCopy(block.bytes, CodeImage{0xFFFFFF00, 0x100}));
}

// Each case damages one part of a well-formed block; the reader must refuse
// it as a whole, reading nothing outside the block (the copy is exactly as
// large as the block, so the sanitizers see any stray read).
struct MalformedCase {
  const char* name;
  // Stores the damage into the block's bytes; positions come from the block and its walked
  // records, so each case hits one field.
  std::function<void(SampleBlock&)> damage;
};

// The record of unit index, walked as it was encoded.
UnitRecordLayout LayoutOf(const SampleBlock& b, std::uint32_t index) { return *WalkUnitRecord(b.records[index]); }

// Offsets count from the record's first byte, just after its length dword.
void StoreInRecord(SampleBlock& b, std::uint32_t index, std::uint32_t offset, std::uint32_t value) {
  b.Store(b.Record(index) + offset, value);
}

// Gives record index a new length; the bytes after it stay where they are.
void SetRecordLength(SampleBlock& b, std::uint32_t index, std::uint32_t length) {
  b.Store(b.RecordLength(index), length);
}

// Record offsets count from the end of the id and offset tables, which take 8 * unitCount bytes,
// so unitBufferLength - 8 * unitCount is the size of the record area. The wrap cases pick counts
// whose byte size passes 2^32 and wraps to a small number: 0x40000001 * 4 becomes 4 and 0x20000001
// * 8 becomes 8, as if one child or one binding were there.
const MalformedCase kMalformed[] = {
    {"window table longer than the block", [](SampleBlock& b) { b.Store(SampleBlock::kWindowTableLength, 0x7FFFFFFF); }},
    {"window table naming a window with no template",
     [](SampleBlock& b) { b.Store(SampleBlock::kWindowTableLength, 16); }},
    {"kept text longer than the block", [](SampleBlock& b) { b.Store(SampleBlock::kFirstKeptText, 0xFFFFFFFF); }},
    {"unit buffer of length 0x7FFFFFFF", [](SampleBlock& b) { b.Store(SampleBlock::kUnitBufferLength, 0x7FFFFFFF); }},
    {"unit buffer one byte longer than the block",
     [](SampleBlock& b) { b.Store(SampleBlock::kUnitBufferLength, b.unitBufferLength() + 1); }},
    {"unit count above buffer length / 8",
     [](SampleBlock& b) { b.Store(SampleBlock::kUnitCount, b.unitBufferLength() / 8 + 1); }},
    {"unit count 0xFFFFFFFF", [](SampleBlock& b) { b.Store(SampleBlock::kUnitCount, 0xFFFFFFFF); }},
    {"record offset at the buffer's end",
     [](SampleBlock& b) { b.Store(b.OffsetEntry(1), b.unitBufferLength() - 8 * b.unitCount()); }},
    {"record offset leaving no room for the length",
     [](SampleBlock& b) { b.Store(b.OffsetEntry(3), b.unitBufferLength() - 8 * b.unitCount() - 3); }},
    {"record offset 0xFFFFFFFC", [](SampleBlock& b) { b.Store(b.OffsetEntry(1), 0xFFFFFFFC); }},
    {"record length past the buffer",
     [](SampleBlock& b) { SetRecordLength(b, 3, static_cast<std::uint32_t>(b.records[3].size() + 1)); }},
    {"record length 0xFFFFFFFF", [](SampleBlock& b) { SetRecordLength(b, 0, 0xFFFFFFFF); }},
    {"two units on one record", [](SampleBlock& b) { b.Store(b.OffsetEntry(1), 0); }},
    {"record overlapping the next",
     [](SampleBlock& b) { SetRecordLength(b, 0, static_cast<std::uint32_t>(b.records[0].size() + 4)); }},
    {"record starting inside another", [](SampleBlock& b) { b.Store(b.OffsetEntry(3), 8); }},
    {"record too short for its fixed fields", [](SampleBlock& b) { SetRecordLength(b, 1, 20); }},
    {"name without NUL in the record", [](SampleBlock& b) { SetRecordLength(b, 1, UnitRecordLayout::kName + 2); }},
    {"comment without NUL in the record",
     [](SampleBlock& b) { SetRecordLength(b, 1, LayoutOf(b, 1).comment.offset + 1); }},
    {"tag whose NUL lies just past the record",
     [](SampleBlock& b) {
       UnitRecordLayout l = LayoutOf(b, 1);
       // Record lengths count only the record's own bytes, so a length of tag.offset + tag.length
       // ends the record just before the tag's NUL, which stays in the buffer behind it.
       SetRecordLength(b, 1, l.tag.offset + l.tag.length);
     }},
    {"record ending before its bindings",
     [](SampleBlock& b) { SetRecordLength(b, 1, LayoutOf(b, 1).bindingCount + 2); }},
    {"child count one above what remains",
     [](SampleBlock& b) {
       UnitRecordLayout l = LayoutOf(b, 1);
       // Children are 4-byte ids running from children.offset; one more than fit before the
       // record's end asks for bytes past it.
       StoreInRecord(b, 1, l.childCount, static_cast<std::uint32_t>((b.records[1].size() - l.children.offset) / 4 + 1));
     }},
    {"child count whose bytes wrap 32 bits",
     [](SampleBlock& b) { StoreInRecord(b, 1, LayoutOf(b, 1).childCount, 0x40000001); }},
    {"pointer length one above what remains",
     [](SampleBlock& b) {
       UnitRecordLayout l = LayoutOf(b, 1);
       // The pointer bytes start at cursorSpec.offset; a length one above what remains overruns
       // the record by one byte.
       StoreInRecord(b, 1, l.cursorSpecLength, static_cast<std::uint32_t>(b.records[1].size() - l.cursorSpec.offset + 1));
     }},
    {"pointer length 0xFFFFFFFF", [](SampleBlock& b) { StoreInRecord(b, 1, LayoutOf(b, 1).cursorSpecLength, 0xFFFFFFFF); }},
    {"binding count 0xFFFFFFFF", [](SampleBlock& b) { StoreInRecord(b, 1, LayoutOf(b, 1).bindingCount, 0xFFFFFFFF); }},
    {"binding count whose bytes wrap 32 bits",
     [](SampleBlock& b) { StoreInRecord(b, 1, LayoutOf(b, 1).bindingCount, 0x20000001); }},
    {"binding count one above what remains",
     [](SampleBlock& b) {
       UnitRecordLayout l = LayoutOf(b, 1);
       // Bindings are 8 bytes each, so this is one more binding than the bytes after
       // bindings.offset can hold.
       StoreInRecord(b, 1, l.bindingCount, static_cast<std::uint32_t>((b.records[1].size() - l.bindings.offset) / 8 + 1));
     }},
    {"handler offset at the code's end",
     [](SampleBlock& b) { StoreInRecord(b, 1, LayoutOf(b, 1).bindings.offset + 4, kCode.size); }},
    {"handler offset 0xFFFFFFFE",
     [](SampleBlock& b) { StoreInRecord(b, 0, LayoutOf(b, 0).bindings.offset + 4, 0xFFFFFFFE); }},
    {"handler outside the code in the last unit",
     [](SampleBlock& b) {
       // The last unit has no binding: give it one by claiming the first
       // reserved bytes after the count as a binding.
       UnitRecordLayout l = LayoutOf(b, 3);
       StoreInRecord(b, 3, l.bindingCount, 1);
       // The binding's event dword is the first reserved zero bytes. The case holds only while
       // 0x7FFFFFFF is at or past kCode.size.
       StoreInRecord(b, 3, l.bindings.offset + 4, 0x7FFFFFFF);
     }},
    // Shapes that walk but that the engine could not take: it loads index 0
    // as the window, finds a unit's record by its id when the unit's window
    // goes, and reads the slots as keys of its own.
    {"no units", [](SampleBlock& b) { b.Store(SampleBlock::kUnitCount, 0); }},
    {"first unit not the window unit", [](SampleBlock& b) { b.Store(b.IdEntry(0), 0x16010099); }},
    {"window unit after the first", [](SampleBlock& b) { b.Store(b.IdEntry(2), 0x06010002); }},
    {"unit id 0 after the first", [](SampleBlock& b) { b.Store(b.IdEntry(3), 0); }},
    {"menu item", [](SampleBlock& b) { b.Store(b.IdEntry(2), 0x26010005); }},
    {"an id given twice", [](SampleBlock& b) { b.Store(b.IdEntry(3), fixtures::kButton); }},
    {"object slot in use", [](SampleBlock& b) { StoreInRecord(b, 1, LayoutOf(b, 1).objectSlot, 1); }},
    {"pointer slot in use", [](SampleBlock& b) { StoreInRecord(b, 3, LayoutOf(b, 3).cursorSlot, 1); }},
};

TEST(ReadFormDescription, RejectsDamagedBlocks) {
  // The undamaged block must read, so each failure below comes from that case's one damage.
  ASSERT_TRUE(ReadExactCopy(fixtures::MakeSampleBlock().bytes));
  for (const MalformedCase& c : kMalformed) {
    // A fresh block per case keeps one case's damage out of the next.
    SampleBlock block = fixtures::MakeSampleBlock();
    c.damage(block);
    EXPECT_FALSE(ReadExactCopy(block.bytes)) << c.name;
  }
}

TEST(ReadFormDescription, RejectsEveryTruncation) {
  std::vector<std::uint8_t> block = TwoWindowBlock();
  // Sizes start at 1 because the empty block reads as no windows; every shorter prefix of a block
  // with windows must be refused.
  for (std::size_t size = 1; size < block.size(); ++size)
    ASSERT_FALSE(ReadExactCopy(std::span(block).first(size))) << "block cut to " << size << " bytes";
}

TEST(FindWindowTemplate, FindsWellFormedIdsOnly) {
  std::vector<std::uint8_t> block = TwoWindowBlock();
  auto templates = ReadExactCopy(block);
  ASSERT_TRUE(templates);
  EXPECT_EQ(FindWindowTemplate(*templates, 0x52010001), &(*templates)[0]);
  EXPECT_EQ(FindWindowTemplate(*templates, 0x53010002), &(*templates)[1]);
  // 0x52010002 is well formed but is not in the table, so nothing is found.
  EXPECT_EQ(FindWindowTemplate(*templates, 0x52010002), nullptr);

  // Ids without bits 24-27 or without bits 0-23 name no window, even in the table.
  for (UnitId id : {0x50010001u, 0x52000000u}) {
    (*templates)[1].window = id;
    // The table entry itself now holds the id, so the null result comes from the id check, not
    // from a missed lookup.
    EXPECT_EQ(FindWindowTemplate(*templates, id), nullptr) << std::hex << id;
  }
}

TEST(UnitLookup, ByIndexAndById) {
  SampleBlock block = fixtures::MakeSampleBlock();
  auto templates = ReadExactCopy(block.bytes);
  ASSERT_TRUE(templates);
  const WindowTemplate& t = templates->front();

  for (std::uint32_t i = 0; i < 4; ++i) {
    auto unit = UnitAt(t, i);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->index, i);
    // recordStart counts from the unit buffer's start while Record counts from the block's start,
    // so the two differ by kUnitBuffer.
    EXPECT_EQ(unit->recordStart, block.Record(i) - SampleBlock::kUnitBuffer);
    EXPECT_EQ(unit->recordLength, block.records[i].size());
  }
  EXPECT_FALSE(UnitAt(t, 4));
  EXPECT_EQ(UnitAt(t, 1)->id, fixtures::kButton);

  EXPECT_EQ(FindUnit(t, 0)->index, 0u) << "0 is the window unit";
  EXPECT_EQ(FindUnit(t, fixtures::kWindowUnit)->index, 0u);
  EXPECT_EQ(FindUnit(t, fixtures::kZip)->index, 3u);
  // An id absent from the id table yields no unit rather than a default one.
  EXPECT_FALSE(FindUnit(t, 0x16010099));
}

TEST(UnitIdTests, WindowsWindowUnitsAndMenuItems) {
  EXPECT_TRUE(IsWellFormedWindowId(0x52010001));
  // Among the menu item cases only the top byte changes, 0x26 against 0x25 and 0x36, while 0
  // passes as a window unit id.
  EXPECT_FALSE(IsWellFormedWindowId(0x50010001));
  EXPECT_FALSE(IsWellFormedWindowId(0x52000000));
  EXPECT_TRUE(IsWindowUnitId(0x06010000));
  EXPECT_TRUE(IsWindowUnitId(0));
  EXPECT_FALSE(IsWindowUnitId(0x16010002));
  EXPECT_TRUE(IsMenuItem(0x26010005));
  EXPECT_FALSE(IsMenuItem(0x16010002));
  EXPECT_FALSE(IsMenuItem(0x25010005));
  EXPECT_FALSE(IsMenuItem(0x36010005));
}

}  // namespace
