// The steps that every unit type's create begins with and its native
// window's last message ends with, kept here once: a type that repeated them
// by hand would have to repeat them exactly, or touch its object after the
// engine deleted it.
#pragma once

#include <memory>

#include "form/engine/unit_object.h"

// The object a type's create starts from: of the type's own kind, for the
// unit that args name, answering through the type's operations.
template <typename Object>
std::unique_ptr<Object> NewUnitObject(const UnitTypeOperations& operations, const UnitCreateArgs& args) {
  auto object = std::make_unique<Object>();
  object->operations = &operations;
  object->window = args.window;
  object->unit = args.unit;
  return object;
}

// Attaches the unit to the native window its create made. A type whose
// window is of a class it did not register (a platform control, a class the
// form names) gives its own procedure, which sees the window's messages from
// now on; the one it replaced gets what the type hands on.
void AttachUnitWindow(UnitObject& unit, HWND hwnd, WNDPROC procedure = nullptr);

// A message that the type's procedure leaves to the window's class.
LRESULT PassOnUnitMessage(const UnitObject& unit, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The native window's last message (WM_NCDESTROY), ended alike for every
// type: the unit leaves the window, the replaced procedure comes back and
// sees the message, then the engine deletes the object and what the unit
// made. The type's procedure returns the result and touches the object no
// more.
LRESULT EndUnitWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
