/*
 * Reads and writes unit properties. A type's own properties, indexes from kFirstTypeProperty
 * upward, go to the live unit's operations. The common ones are stored in the window template's
 * record through StoreInRecord, then mirrored onto the live window by ApplyChange when the unit is
 * loaded. Reads prefer what the live window shows for position, size, visibility and enabled
 * state, and fall back to the record. Locate turns (window, unit) into the template, index and
 * live object, ending the process when either id is unknown.
 */
#include "form/engine/properties.h"

#include <algorithm>

#include "form/engine/live_units.h"
#include "form/engine/loader.h"
#include "form/engine/runtime.h"
#include "form/engine/runtime_texts.h"
#include "form/engine/template_access.h"
#include "form/engine/unit_cursor.h"

namespace {

struct Located {
  WindowTemplate* t;
  std::uint32_t index;
  UnitObject* live;
};

// ReportRuntimeError does not return, so t and index are used only once they are found; live stays
// nullptr for a unit that is not loaded.
Located Locate(UnitId window, UnitId unit) {
  WindowTemplate* t = units::FindWindow(window);
  if (t == nullptr) runtime::ReportRuntimeError(runtime_text::kPropertyWindowMissing);
  std::optional<std::uint32_t> index = units::IndexOf(*t, unit);
  if (!index) runtime::ReportRuntimeError(runtime_text::kUnitNotLoaded);
  return Located{t, *index, LiveUnit(*t, *index)};
}

// Position within the parent's client area for child windows, on the screen
// for top-level ones.
RECT RectInParent(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // Maps from screen coordinates to the parent's client area, treating the RECT as its two corner
  // points.
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool IsWindowUnit(const Located& at) { return at.index == 0; }

// Negative indexes are rejected here, so they are never used to index kCommonPropertyFields.
bool IsCommon(int index) { return index >= 0 && index < kFirstTypeProperty; }

// A coordinate as the record takes it: positions may be negative, sizes not.
std::int32_t ClampedCoordinate(const CommonPropertyField& field, std::int32_t value) {
  const bool size = field.onChange == CommonChange::ResizeWidth || field.onChange == CommonChange::ResizeHeight;
  // A width of -5 becomes 0; a left of -40000 becomes -kCoordinateLimit.
  return std::clamp(value, size ? 0 : -kCoordinateLimit, kCoordinateLimit);
}

void StoreInRecord(WindowTemplate& t, std::uint32_t index, const CommonPropertyField& field,
                   const PropertyValue& value) {
  switch (field.place) {
    case CommonPlace::Coordinate: units::SetCoordinate(t, index, field.coordinate, value.low); break;
    case CommonPlace::Flag: {
      const std::uint32_t flags = units::FlagsOf(t, index);
      // A nonzero value sets the field's bit and zero clears it; the unit's other flag bits are
      // kept.
      units::SetFlags(t, index, value.low != 0 ? flags | field.flag : flags & ~field.flag);
      break;
    }
    case CommonPlace::Tag: units::SetTag(t, index, value.text); break;
    case CommonPlace::PointerData: units::SetCursorSpec(t, index, value.bytes); break;
  }
}

PropertyValue FromRecord(const WindowTemplate& t, std::uint32_t index, const CommonPropertyField& field) {
  PropertyValue value;
  switch (field.place) {
    case CommonPlace::Coordinate: value.low = units::CoordinateOf(t, index, field.coordinate); break;
    case CommonPlace::Flag: value.low = units::FlagsOf(t, index) & field.flag ? 1 : 0; break;
    case CommonPlace::Tag: value.text = units::TagOf(t, index); break;
    case CommonPlace::PointerData: value.bytes = units::CursorSpecOf(t, index); break;
  }
  return value;
}

void ShowOrHide(const Located& at, UnitId window, bool visible) {
  if (!visible) {
    ShowWindow(at.live->hwnd, SW_HIDE);
  } else if (IsWindowUnit(at)) {
    // The window unit goes through ShowWindowUnit, so its first show still applies the start
    // position.
    ShowWindowUnit(window);
  } else {
    std::optional<units::ResolvedType> type = units::ResolveUnitType(units::TypeOf(*at.t, at.index));
    // A type hidden at run time stays hidden even when its visible property is set; a type that
    // cannot be resolved is shown.
    if (!type || !(type->flags & type_flags::kHiddenAtRunTime)) ShowWindow(at.live->hwnd, SW_SHOW);
  }
}

// A live window with one coordinate replaced and the others as it has them.
void Reposition(HWND hwnd, CommonChange change, int v) {
  const RECT r = RectInParent(hwnd);
  const int x = change == CommonChange::MoveLeft ? v : r.left;
  const int y = change == CommonChange::MoveTop ? v : r.top;
  const int w = change == CommonChange::ResizeWidth ? v : r.right - r.left;
  const int h = change == CommonChange::ResizeHeight ? v : r.bottom - r.top;
  // Moves pass all four values to MoveWindow; size changes use SWP_NOMOVE, so the position is left
  // as it is.
  if (change == CommonChange::MoveLeft || change == CommonChange::MoveTop)
    MoveWindow(hwnd, x, y, w, h, TRUE);
  else
    SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// What a write does beside the record: the pointer is made anew, and the
// live window, if any, shows the new value.
void ApplyChange(const Located& at, UnitId window, CommonChange change, std::int32_t v) {
  // The pointer is renewed even when the unit is not loaded, because the record has changed.
  if (change == CommonChange::ReplacePointer) {
    ReleaseUnitCursor(*at.t, at.index);
    ApplyUnitCursor(*at.t, at.index);
  }
  if (at.live == nullptr) return;
  const HWND hwnd = at.live->hwnd;
  switch (change) {
    case CommonChange::MoveLeft:
    case CommonChange::MoveTop:
    case CommonChange::ResizeWidth:
    case CommonChange::ResizeHeight: Reposition(hwnd, change, v); break;
    case CommonChange::Nothing: break;
    case CommonChange::ShowOrHide: ShowOrHide(at, window, v != 0); break;
    // This property is a disabled flag: writing 1 disables the window and writing 0 enables it.
    case CommonChange::EnableOrDisable: EnableWindow(hwnd, v != 0 ? FALSE : TRUE); break;
    case CommonChange::ReplacePointer: {
      // The pointer shown changes at the next mouse move; this is one.
      POINT p;
      GetCursorPos(&p);
      // Setting the cursor to where it already is produces that mouse move.
      SetCursorPos(p.x, p.y);
      break;
    }
  }
}

// What the live window shows of a property that it shows; nothing for one
// that only the record holds.
std::optional<std::int32_t> ShownByLiveWindow(HWND hwnd, CommonChange change) {
  switch (change) {
    case CommonChange::MoveLeft: return RectInParent(hwnd).left;
    case CommonChange::MoveTop: return RectInParent(hwnd).top;
    case CommonChange::ResizeWidth:
    case CommonChange::ResizeHeight: {
      const RECT r = RectInParent(hwnd);
      return change == CommonChange::ResizeWidth ? r.right - r.left : r.bottom - r.top;
    }
    case CommonChange::ShowOrHide: return IsWindowVisible(hwnd) ? 1 : 0;
    // The reading is inverted to match the write, so an enabled window reads 0.
    case CommonChange::EnableOrDisable: return IsWindowEnabled(hwnd) ? 0 : 1;
    default: return std::nullopt;
  }
}

}  // namespace

void WriteUnitProperty(UnitId window, UnitId unit, int index, int subIndex, const PropertyValue& value) {
  Located at = Locate(window, unit);
  // A type property needs a live unit and ends the process otherwise; when the type has no
  // propertyChanged operation, the write is dropped.
  if (index >= kFirstTypeProperty) {
    if (at.live == nullptr) runtime::ReportRuntimeError(runtime_text::kWindowNotLoaded);
    if (at.live->operations->propertyChanged != nullptr)
      at.live->operations->propertyChanged(*at.live, index - kFirstTypeProperty, subIndex, value);
    return;
  }
  // Only negative indexes reach this point, and they are ignored.
  if (!IsCommon(index)) return;
  const CommonPropertyField& field = kCommonPropertyFields[static_cast<std::size_t>(index)];
  PropertyValue stored = value;
  // Only coordinates are clamped, and the clamped value is also what ApplyChange shows on the live
  // window.
  if (field.place == CommonPlace::Coordinate) stored.low = ClampedCoordinate(field, value.low);
  StoreInRecord(*at.t, at.index, field, stored);
  ApplyChange(at, window, field.onChange, stored.low);
}

PropertyValue ReadUnitProperty(UnitId window, UnitId unit, int index, int subIndex) {
  Located at = Locate(window, unit);
  PropertyValue value;
  if (index >= kFirstTypeProperty) {
    if (at.live == nullptr) runtime::ReportRuntimeError(runtime_text::kWindowNotLoaded);
    if (at.live->operations->readProperty != nullptr)
      value = at.live->operations->readProperty(*at.live, index - kFirstTypeProperty, subIndex);
    return value;
  }
  if (!IsCommon(index)) return value;
  const CommonPropertyField& field = kCommonPropertyFields[static_cast<std::size_t>(index)];
  if (at.live != nullptr) {
    // A loaded unit reports its actual state, so a window the user has resized reads its current
    // width rather than the one stored in the record.
    if (std::optional<std::int32_t> shown = ShownByLiveWindow(at.live->hwnd, field.onChange)) {
      value.low = *shown;
      return value;
    }
  }
  // Unloaded units, and the tag and pointer of loaded ones, come from the record.
  return FromRecord(*at.t, at.index, field);
}
