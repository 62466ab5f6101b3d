/*
 * Tests walking a single unit record into the offsets of its fields, looking up event bindings,
 * and editing a record's tag or pointer bytes inside a read template. The edit tests check that a
 * record can grow or shrink while every other record keeps its bytes. They also check that all
 * records stay walkable and apart, including when records lie in the buffer in another order than
 * their indices.
 */
#include "form/description/unit_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description_fixtures.h"
#include "form/description/form_description_stream.h"
#include "form/description/unit_record_edit.h"

namespace {

using fixtures::kCode;

std::uint32_t DwordAt(std::span<const std::uint8_t> record, std::uint32_t offset) {
  return LoadDword(record.data() + offset);
}

std::string TextAt(std::span<const std::uint8_t> record, RecordSpan span) {
  // Text spans exclude the NUL, so the string built here is the text alone.
  return {reinterpret_cast<const char*>(record.data()) + span.offset, span.length};
}

std::vector<std::uint8_t> BytesAt(std::span<const std::uint8_t> record, RecordSpan span) {
  auto part = record.subspan(span.offset, span.length);
  return {part.begin(), part.end()};
}

TEST(WalkUnitRecord, FindsEveryFieldOfARecord) {
  // The sample button: name "b1", comment "c", one child, a 4-byte pointer,
  // tag "tag", two bindings, a 3-byte blob.
  std::vector<std::uint8_t> record = fixtures::SampleWindow().units[1].record;
  // 132 bytes: 24 fixed, the name and comment with their NULs to 29, fixed dwords to 57, the child
  // and the 4-byte pointer, each after its count, to 73. Then come the tag to 77, dwords to 93,
  // two 8-byte bindings to 109, 20 reserved bytes to 129 and the 3-byte blob running to the
  // record's end.
  ASSERT_EQ(record.size(), 132u);
  auto l = WalkUnitRecord(record);
  ASSERT_TRUE(l);

  EXPECT_EQ(DwordAt(record, UnitRecordLayout::kTypeId), 0x0001000Bu);
  EXPECT_EQ(DwordAt(record, UnitRecordLayout::kEventSourceUnit), fixtures::kZip);
  EXPECT_EQ(l->name.offset, 24u);
  EXPECT_EQ(TextAt(record, l->name), "b1");
  EXPECT_EQ(l->comment.offset, 27u);
  EXPECT_EQ(TextAt(record, l->comment), "c");
  EXPECT_EQ(l->objectSlot, 29u);
  EXPECT_EQ(l->left, 33u);
  EXPECT_EQ(l->top, 37u);
  EXPECT_EQ(l->width, 41u);
  EXPECT_EQ(l->height, 45u);
  EXPECT_EQ(l->cursorSlot, 49u);
  EXPECT_EQ(l->parent, 53u);
  EXPECT_EQ(l->childCount, 57u);
  EXPECT_EQ(l->children.offset, 61u);
  EXPECT_EQ(l->children.length, 4u);
  EXPECT_EQ(l->cursorSpecLength, 65u);
  EXPECT_EQ(l->cursorSpec.offset, 69u);
  EXPECT_EQ(l->cursorSpec.length, 4u);
  EXPECT_EQ(l->tag.offset, 73u);
  EXPECT_EQ(TextAt(record, l->tag), "tag");
  EXPECT_EQ(l->flags, 81u);
  EXPECT_EQ(l->tabOrder, 85u);
  EXPECT_EQ(l->bindingCount, 89u);
  EXPECT_EQ(l->bindings.offset, 93u);
  EXPECT_EQ(l->bindings.length, 16u);
  EXPECT_EQ(l->propertyBlob.offset, 129u);
  EXPECT_EQ(l->propertyBlob.length, 3u);

  EXPECT_EQ(static_cast<std::int32_t>(DwordAt(record, l->left)), -5);
  EXPECT_EQ(DwordAt(record, l->top), 7u);
  EXPECT_EQ(DwordAt(record, l->width), 100u);
  EXPECT_EQ(DwordAt(record, l->height), 30u);
  EXPECT_EQ(DwordAt(record, l->parent), fixtures::kWindowUnit);
  EXPECT_EQ(DwordAt(record, l->children.offset), fixtures::kZip);
  EXPECT_EQ(DwordAt(record, l->flags), kUnitVisible | kUnitTabStop);
  EXPECT_EQ(DwordAt(record, l->tabOrder), 3u);
  EXPECT_EQ(DwordAt(record, l->bindingCount), 2u);
  EXPECT_EQ(BytesAt(record, l->propertyBlob), (std::vector<std::uint8_t>{'x', 'y', 'z'}));
  // The 20 bytes before the blob are the reserved bytes, encoded as zeros.
  EXPECT_EQ(BytesAt(record, {l->propertyBlob.offset - 20, 20}), std::vector<std::uint8_t>(20, 0));
}

TEST(FindEventBinding, FirstBindingForTheEventWins) {
  UnitRecordFields fields;
  fields.bindings = {{3, 0x401010}, {-7, 0}, {3, 0x401020}};
  // Records straight from EncodeUnitRecord are not relocated, so lookups return the handler dwords
  // as encoded.
  std::vector<std::uint8_t> record = EncodeUnitRecord(fields);
  EXPECT_EQ(FindEventBinding(record, 3), 0x401010u);
  EXPECT_EQ(FindEventBinding(record, -7), 0u) << "listed without a handler";
  // An event with no binding gives an empty result, distinct from a binding whose handler is 0.
  EXPECT_FALSE(FindEventBinding(record, 0));
}

// The records of a template in the order their offsets give, each walked.
void ExpectWalkableAndApart(const WindowTemplate& t) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> extents;
  for (std::uint32_t i = 0; i < t.unitCount; ++i) {
    auto unit = UnitAt(t, i);
    ASSERT_TRUE(unit) << i;
    ASSERT_TRUE(WalkUnitRecord(RecordOf(t, *unit))) << i;
    // Each extent starts 4 bytes before the record to include its length dword, so records
    // touching end to start pass and any shared byte fails.
    extents.emplace_back(unit->recordStart - 4, unit->recordStart + unit->recordLength);
  }
  std::sort(extents.begin(), extents.end());
  for (std::size_t i = 1; i < extents.size(); ++i) EXPECT_LE(extents[i - 1].second, extents[i].first);
}

std::vector<std::uint8_t> RecordBytes(const WindowTemplate& t, std::uint32_t index) {
  auto record = RecordOf(t, *UnitAt(t, index));
  return {record.begin(), record.end()};
}

// Reads the sample block and moves the first template out; it assumes the read succeeds.
WindowTemplate SampleTemplate() { return std::move(fixtures::ReadExactCopy(fixtures::MakeSampleBlock().bytes)->front()); }

TEST(SetUnitTag, GrowsAndShrinksTheRecordAndMovesTheOnesBehind) {
  // One tag longer and one shorter than the sample's 3-byte tag, so both growing and shrinking are
  // covered.
  for (const std::string& tag : {std::string("a much longer tag"), std::string()}) {
    WindowTemplate t = SampleTemplate();
    std::vector<std::uint8_t> before = RecordBytes(t, 1);
    auto oldLayout = *WalkUnitRecord(before);
    std::vector<std::vector<std::uint8_t>> others = {RecordBytes(t, 0), RecordBytes(t, 2), RecordBytes(t, 3)};

    ASSERT_TRUE(SetUnitTag(t, 1, tag));
    ExpectWalkableAndApart(t);
    std::vector<std::uint8_t> after = RecordBytes(t, 1);
    auto layout = *WalkUnitRecord(after);
    EXPECT_EQ(TextAt(after, layout.tag), tag);
    // The sample tag "tag" is 3 bytes, so the record changes by the new length minus 3 and keeps
    // one NUL.
    EXPECT_EQ(after.size(), before.size() - 3 + tag.size());
    // Everything but the tag is as it was.
    std::vector<std::uint8_t> expected(before.begin(), before.begin() + oldLayout.tag.offset);
    expected.insert(expected.end(), tag.begin(), tag.end());
    expected.insert(expected.end(), before.begin() + oldLayout.tag.offset + 3, before.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(others, (std::vector<std::vector<std::uint8_t>>{RecordBytes(t, 0), RecordBytes(t, 2), RecordBytes(t, 3)}));
  }
}

TEST(SetUnitTag, KeepsTheTextBeforeANul) {
  WindowTemplate t = SampleTemplate();
  // The embedded NUL ends the tag, so only "ab" is written.
  ASSERT_TRUE(SetUnitTag(t, 3, std::string("ab\0cd", 5)));
  std::vector<std::uint8_t> record = RecordBytes(t, 3);
  EXPECT_EQ(TextAt(record, WalkUnitRecord(record)->tag), "ab");
  ExpectWalkableAndApart(t);
}

TEST(SetUnitTag, RefusesAMissingUnit) {
  WindowTemplate t = SampleTemplate();
  // The sample has units 0 to 3, so index 4 is refused.
  EXPECT_FALSE(SetUnitTag(t, 4, "x"));
}

TEST(SetUnitCursorSpec, ReplacesLengthAndBytes) {
  WindowTemplate t = SampleTemplate();
  std::vector<std::uint8_t> cursorSpec = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(SetUnitCursorSpec(t, 0, cursorSpec));
  ExpectWalkableAndApart(t);
  std::vector<std::uint8_t> record = RecordBytes(t, 0);
  auto layout = *WalkUnitRecord(record);
  // Twelve bytes replace four and the count follows them. The binding after the pointer still
  // resolves, so the fields behind the pointer moved with it.
  EXPECT_EQ(DwordAt(record, layout.cursorSpecLength), cursorSpec.size());
  EXPECT_EQ(BytesAt(record, layout.cursorSpec), cursorSpec);
  EXPECT_EQ(FindEventBinding(record, 0), kCode.start + 0x10);

  // An empty pointer must also leave a walkable record.
  ASSERT_TRUE(SetUnitCursorSpec(t, 0, {}));
  record = RecordBytes(t, 0);
  EXPECT_EQ(WalkUnitRecord(record)->cursorSpec.length, 0u);
  ExpectWalkableAndApart(t);
}

TEST(SetUnitTag, MovesRecordsByWhereTheyLieNotByTheirIndex) {
  // Records laid out last index first: a change to index 2 moves 1 and 0.
  WindowDescription w = fixtures::SampleWindow();
  WindowTemplate t;
  t.unitCount = 3;
  std::vector<std::uint32_t> ids = {fixtures::kWindowUnit, fixtures::kButton, fixtures::kZip};
  std::vector<std::vector<std::uint8_t>> records = {w.units[0].record, w.units[1].record, w.units[3].record};
  for (UnitId id : ids) AppendDword(t.unitBuffer, id);
  std::uint32_t at = 0;
  std::vector<std::uint32_t> offsets(3);
  // Records are placed from index 2 down, so index 2 gets offset 0 and index 0 lies last. Each
  // step adds 4 for the length dword in front of the record.
  for (int i = 2; i >= 0; --i) {
    offsets[i] = at;
    at += 4 + static_cast<std::uint32_t>(records[i].size());
  }
  for (std::uint32_t offset : offsets) AppendDword(t.unitBuffer, offset);
  for (int i = 2; i >= 0; --i) AppendByteBuffer(t.unitBuffer, records[i]);

  // Growing index 2, which lies first, must shift the records of indices 1 and 0 behind it while
  // leaving their bytes intact.
  ASSERT_TRUE(SetUnitTag(t, 2, "moved"));
  ExpectWalkableAndApart(t);
  EXPECT_EQ(RecordBytes(t, 0), records[0]);
  EXPECT_EQ(RecordBytes(t, 1), records[1]);
}

}  // namespace
