/*
 * Gives a unit its own mouse pointer: the cursor made from the record's spec lives in the engine's
 * slot table, and the record's cursor slot holds its key until release.
 */
#include "form/engine/unit_cursor.h"

#include "form/engine/engine_state.h"
#include "form/engine/template_access.h"
#include "picture/picture_cursor.h"

namespace {

SlotTable<UnitCursor>& Cursors() { return Engine().cursors; }

}  // namespace

void ApplyUnitCursor(WindowTemplate& t, std::uint32_t index) {
  std::vector<std::uint8_t> pointerData = units::CursorSpecOf(t, index);
  UnitCursor cursor = MakeUnitCursor(pointerData.data(), pointerData.size());
  // A spec that makes no cursor stores 0, which Find maps to nullptr.
  units::SetCursorSlot(t, index, cursor ? Cursors().Add(std::move(cursor)) : 0);
}

void ReleaseUnitCursor(WindowTemplate& t, std::uint32_t index) {
  Cursors().Remove(units::CursorSlotOf(t, index));
  units::SetCursorSlot(t, index, 0);
}

// False for an unknown window, unknown unit or empty slot, leaving the pointer to the caller.
bool ShowUnitCursor(const UnitObject& unit) {
  WindowTemplate* t = units::FindWindow(unit.window);
  std::optional<std::uint32_t> index = t ? units::IndexOf(*t, unit.unit) : std::nullopt;
  const UnitCursor* cursor = index ? Cursors().Find(units::CursorSlotOf(*t, *index)) : nullptr;
  if (cursor == nullptr) return false;
  SetCursor(cursor->get());
  return true;
}
