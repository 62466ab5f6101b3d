/*
 * Reads and writes single fields of a window template's unit records, addressing each unit by
 * template and index. Each accessor finds the record through RecordAt, which walks its layout
 * again, then loads or stores a dword at the offset the layout names. Edits that change a record's
 * length go to the record-edit functions instead. The file also keeps the installed templates and
 * libraries, the unit buffer's pristine copy, and type lookup.
 */
#include "form/engine/template_access.h"

#include "form/description/form_description_stream.h"
#include "form/description/unit_record_edit.h"
#include "form/engine/engine_state.h"

namespace units {

namespace {

// The record of the unit at index with its layout. Templates were checked as
// a whole when they were read (each has its window unit, and every index
// below the count names a unit record that walks) and every edit keeps them
// walkable, so a unit index below the count always has both.
struct Record {
  std::span<std::uint8_t> bytes;
  UnitRecordLayout layout;
};

// A Record holds a span into the template's buffer, so take a fresh one after any edit that can
// change a record's length.
Record RecordAt(WindowTemplate& t, std::uint32_t index) {
  std::optional<UnitEntry> entry = UnitAt(t, index);
  std::span<std::uint8_t> bytes = RecordOf(t, *entry);
  return Record{bytes, *WalkUnitRecord(bytes)};
}

// Casts away const only to share the walk; every reading accessor that calls it leaves the span
// unwritten.
Record RecordAt(const WindowTemplate& t, std::uint32_t index) {
  return RecordAt(const_cast<WindowTemplate&>(t), index);
}

std::uint32_t Dword(const Record& r, std::uint32_t offset) { return LoadDword(r.bytes.data() + offset); }
void SetDword(const Record& r, std::uint32_t offset, std::uint32_t value) { StoreDword(r.bytes.data() + offset, value); }

}  // namespace

// Replaces any earlier set, so pointers AllWindows handed out no longer hold; the span keeps no
// copy, so the libraries must outlive every type lookup.
void InstallTemplates(std::vector<WindowTemplate> templates, std::span<const UnitLibrary> libraries) {
  Engine().templates = std::move(templates);
  Engine().libraries = libraries;
}

WindowTemplate* FindWindow(UnitId window) { return FindWindowTemplate(Engine().templates, window); }

std::vector<WindowTemplate*> AllWindows() {
  std::vector<WindowTemplate*> all;
  for (WindowTemplate& t : Engine().templates) all.push_back(&t);
  return all;
}

UnitId WindowIdOf(const WindowTemplate& t) { return t.window; }
std::uint32_t UnitCount(const WindowTemplate& t) { return t.unitCount; }

std::optional<std::uint32_t> IndexOf(const WindowTemplate& t, UnitId unit) {
  std::optional<UnitEntry> entry = FindUnit(t, unit);
  return entry ? std::optional<std::uint32_t>(entry->index) : std::nullopt;
}

UnitId IdAt(const WindowTemplate& t, std::uint32_t index) { return UnitAt(t, index)->id; }

TypeId TypeOf(const WindowTemplate& t, std::uint32_t index) {
  return Dword(RecordAt(t, index), UnitRecordLayout::kTypeId);
}

UnitId EventSourceOf(const WindowTemplate& t, std::uint32_t index) {
  return Dword(RecordAt(t, index), UnitRecordLayout::kEventSourceUnit);
}

// The member pointer picks which layout field holds the offset; the dword is read as signed, so a
// stored 0xFFFFFFFF comes back as -1.
std::int32_t CoordinateOf(const WindowTemplate& t, std::uint32_t index, std::uint32_t UnitRecordLayout::* coordinate) {
  Record r = RecordAt(t, index);
  return static_cast<std::int32_t>(Dword(r, r.layout.*coordinate));
}

void SetCoordinate(WindowTemplate& t, std::uint32_t index, std::uint32_t UnitRecordLayout::* coordinate,
                   std::int32_t value) {
  Record r = RecordAt(t, index);
  SetDword(r, r.layout.*coordinate, static_cast<std::uint32_t>(value));
}

std::uint32_t FlagsOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  return Dword(r, r.layout.flags);
}

void SetFlags(WindowTemplate& t, std::uint32_t index, std::uint32_t flags) {
  Record r = RecordAt(t, index);
  SetDword(r, r.layout.flags, flags);
}

std::uint32_t TabOrderOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  return Dword(r, r.layout.tabOrder);
}

UnitId ParentOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  return Dword(r, r.layout.parent);
}

// The children field is a run of dword unit ids measured in bytes: a length of 12 yields three
// ids, read at +0, +4 and +8.
std::vector<UnitId> ChildrenOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  std::vector<UnitId> children;
  for (std::uint32_t at = 0; at < r.layout.children.length; at += 4)
    children.push_back(Dword(r, r.layout.children.offset + at));
  return children;
}

std::string TagOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  return std::string(reinterpret_cast<const char*>(r.bytes.data()) + r.layout.tag.offset, r.layout.tag.length);
}

void SetTag(WindowTemplate& t, std::uint32_t index, const std::string& tag) { SetUnitTag(t, index, tag); }

std::vector<std::uint8_t> CursorSpecOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  auto pointerData = r.bytes.subspan(r.layout.cursorSpec.offset, r.layout.cursorSpec.length);
  return std::vector<std::uint8_t>(pointerData.begin(), pointerData.end());
}

void SetCursorSpec(WindowTemplate& t, std::uint32_t index, const std::vector<std::uint8_t>& pointerData) {
  SetUnitCursorSpec(t, index, pointerData);
}

// The slot holds a 32-bit table key, 0 for none, in place of a pointer.
std::uint32_t ObjectSlotOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  return Dword(r, r.layout.objectSlot);
}

void SetObjectSlot(WindowTemplate& t, std::uint32_t index, std::uint32_t value) {
  Record r = RecordAt(t, index);
  SetDword(r, r.layout.objectSlot, value);
}

std::uint32_t CursorSlotOf(const WindowTemplate& t, std::uint32_t index) {
  Record r = RecordAt(t, index);
  return Dword(r, r.layout.cursorSlot);
}

void SetCursorSlot(WindowTemplate& t, std::uint32_t index, std::uint32_t value) {
  Record r = RecordAt(t, index);
  SetDword(r, r.layout.cursorSlot, value);
}

std::optional<std::uint32_t> HandlerOf(const WindowTemplate& t, std::uint32_t index, std::int32_t event) {
  return FindEventBinding(RecordAt(t, index).bytes, event);
}

std::vector<std::uint8_t> PropertyBlobOf(const WindowTemplate& t, std::uint32_t index) {
  // The global qualifier reaches the record-level function of the same name instead of recursing;
  // the blob is copied because the span points into the working buffer.
  std::span<const std::uint8_t> blob = ::PropertyBlobOf(std::span<const std::uint8_t>(RecordAt(t, index).bytes));
  return std::vector<std::uint8_t>(blob.begin(), blob.end());
}

void TakePristineCopy(WindowTemplate& t) { t.pristineUnitBuffer = t.unitBuffer; }

// An empty pristine copy means none was taken; clearing after the swap makes a second restore do
// nothing until TakePristineCopy runs again.
void RestorePristineCopy(WindowTemplate& t) {
  if (t.pristineUnitBuffer.empty()) return;
  t.unitBuffer.swap(t.pristineUnitBuffer);
  t.pristineUnitBuffer.clear();
}

std::optional<ResolvedType> ResolveUnitType(TypeId type) {
  const UnitTypeInfo* info = ResolveType(Engine().libraries, type);
  if (info == nullptr) return std::nullopt;
  return ResolvedType{info->flags, info->operations};
}

}  // namespace units
