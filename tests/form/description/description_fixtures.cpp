/*
 * Builds the sample window the tests share and encodes it into a one-window form description
 * block. It also keeps each unit's encoded record, so tests can walk a record as it was written.
 * SampleBlock finds byte positions in that block from the unit count and offset table stored in
 * the bytes themselves, so its position helpers follow any damage a test has already stored.
 * ReadExactCopy is the path by which the tests hand a block to the reader.
 */
#include "description_fixtures.h"

#include <algorithm>
#include <memory>

#include "form/description/form_description_stream.h"

namespace fixtures {

WindowDescription SampleWindow() {
  UnitRecordFields window;
  window.type = 0x00010001;
  window.left = 50;
  window.top = 50;
  window.width = 794;
  window.height = 473;
  window.cursorSpec = {0, 0, 0, 0};
  window.bindings = {{0, 0x10}};

  // Texts are moved in whole: gcc 12 at -O3 warns falsely (-Wrestrict) on
  // assigning a literal to one.
  UnitRecordFields button;
  button.type = 0x0001000B;
  button.eventSourceUnit = kZip;
  button.name = std::string("b1");
  button.comment = std::string("c");
  button.left = -5;
  button.top = 7;
  button.width = 100;
  button.height = 30;
  button.parent = kWindowUnit;
  button.children = {kZip};
  button.cursorSpec = {2, 0, 0, 0};
  button.tag = std::string("tag");
  button.flags = kUnitVisible | kUnitTabStop;
  button.tabOrder = 3;
  // The 0xFFFFFFFF handler is the value the reader turns into 0 instead of relocating it.
  button.bindings = {{0, 0x20}, {-7, 0xFFFFFFFF}};
  button.propertyBlob = {'x', 'y', 'z'};

  UnitRecordFields secondButton;
  secondButton.type = 0x0001000B;
  secondButton.name = std::string("b2");
  secondButton.cursorSpec = {0, 0, 0, 0};
  secondButton.bindings = {{0, 0x30}};

  UnitRecordFields zip;
  zip.type = 0x00040001;
  zip.name = std::string("zip");
  zip.cursorSpec = {0, 0, 0, 0};

  WindowDescription w;
  w.window = kWindow;
  w.tableValue = 0x02489880;
  w.firstKeptValue = 11;
  w.secondKeptValue = 0x19010003;
  w.units = {{kWindowUnit, EncodeUnitRecord(window)},
             {kButton, EncodeUnitRecord(button)},
             {kSecondButton, EncodeUnitRecord(secondButton)},
             {kZip, EncodeUnitRecord(zip)}};
  return w;
}

std::uint32_t SampleBlock::unitCount() const { return LoadDword(bytes.data() + kUnitCount); }

std::uint32_t SampleBlock::unitBufferLength() const { return LoadDword(bytes.data() + kUnitBufferLength); }

// The id table starts the unit buffer and the offset table follows it, one dword per unit in each:
// with four units, IdEntry(2) is 36 + 8 = 44 and OffsetEntry(1) is 36 + 4 * 5 = 56.
std::size_t SampleBlock::IdEntry(std::uint32_t index) const { return kUnitBuffer + 4 * std::size_t{index}; }

std::size_t SampleBlock::OffsetEntry(std::uint32_t index) const {
  return kUnitBuffer + 4 * (std::size_t{unitCount()} + index);
}

// Record offsets count from the end of both tables. With four units, a record whose stored offset
// is 0 has its length dword at 36 + 8 * 4 = 68, and Record then gives 72.
std::size_t SampleBlock::RecordLength(std::uint32_t index) const {
  return kUnitBuffer + 8 * std::size_t{unitCount()} + LoadDword(bytes.data() + OffsetEntry(index));
}

std::size_t SampleBlock::Record(std::uint32_t index) const { return RecordLength(index) + 4; }

void SampleBlock::Store(std::size_t at, std::uint32_t value) { StoreDword(bytes.data() + at, value); }

SampleBlock MakeSampleBlock() {
  WindowDescription w = SampleWindow();
  SampleBlock block;
  block.bytes = EncodeFormDescription(std::span(&w, 1));
  // Records are copied in the order of w.units, which is the index order the encoder was given.
  for (const UnitDescription& u : w.units) block.records.push_back(u.record);
  return block;
}

std::optional<std::vector<WindowTemplate>> ReadExactCopy(std::span<const std::uint8_t> block, CodeImage code) {
  // An empty block gives a zero-length array, which the reader is still handed with size 0.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[block.size()]);
  std::copy(block.begin(), block.end(), copy.get());
  return ReadFormDescription({copy.get(), block.size()}, code);
}

}  // namespace fixtures
