/*
 * Keeps the engine's live unit objects in a slot table whose keys each window template stores per
 * unit index. It also ties each unit object to its platform window through a window record, so a
 * unit can be reached from a template index or from an HWND.
 */
#include "form/engine/live_units.h"

#include "form/engine/engine_state.h"
#include "form/engine/template_access.h"
#include "host/window_record.h"

namespace live_units {

namespace {

SlotTable<std::unique_ptr<UnitObject>>& Table() { return Engine().liveUnits; }

constexpr WindowRecord<UnitObject> kUnitOfWindow{L"VelmoraUnitObject"};

}  // namespace

std::uint32_t Add(std::unique_ptr<UnitObject> unit) { return Table().Add(std::move(unit)); }

UnitObject* Find(std::uint32_t key) {
  const std::unique_ptr<UnitObject>* unit = Table().Find(key);
  return unit != nullptr ? unit->get() : nullptr;
}

void Remove(std::uint32_t key) { Table().Remove(key); }

UnitObject* ObjectAt(const WindowTemplate& t, std::uint32_t index) { return Find(units::ObjectSlotOf(t, index)); }

}  // namespace live_units

// A unit counts as live only while its handle is still a window; an object whose window is already
// gone but not yet removed yields nullptr.
UnitObject* LiveUnit(const WindowTemplate& t, std::uint32_t index) {
  UnitObject* unit = live_units::ObjectAt(t, index);
  return unit != nullptr && IsWindow(unit->hwnd) ? unit : nullptr;
}

// A window is loaded when its window unit, index 0, is live.
bool AnyWindowLoaded() {
  for (WindowTemplate* t : units::AllWindows())
    if (LiveUnit(*t, 0) != nullptr) return true;
  return false;
}

UnitObject* UnitOfWindow(HWND hwnd) { return live_units::kUnitOfWindow.Of(hwnd); }

void AttachUnitToWindow(UnitObject& unit, HWND hwnd) {
  unit.hwnd = hwnd;
  live_units::kUnitOfWindow.Attach(hwnd, unit);
}

void DetachUnitFromWindow(HWND hwnd) { live_units::kUnitOfWindow.Detach(hwnd); }
