/*
 * Binds a unit object to its native window, optionally subclassing it, and ends that binding on
 * the window's last message.
 */
#include "form/engine/unit_window.h"

#include "form/engine/loader.h"

void AttachUnitWindow(UnitObject& unit, HWND hwnd, WNDPROC procedure) {
  AttachUnitToWindow(unit, hwnd);
  // SetWindowLongPtrW returns the procedure it replaced, which PassOnUnitMessage later forwards
  // to.
  if (procedure != nullptr)
    unit.previousProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

LRESULT PassOnUnitMessage(const UnitObject& unit, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return unit.previousProc != nullptr ? CallWindowProcW(unit.previousProc, hwnd, message, wParam, lParam)
                                      : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT EndUnitWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  UnitObject* unit = UnitOfWindow(hwnd);
  if (unit == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Copies: the object goes before this returns.
  const UnitId window = unit->window;
  const UnitId self = unit->unit;
  const WNDPROC previous = unit->previousProc;
  DetachUnitFromWindow(hwnd);
  // Restored before passing on, so the class's own procedure, not the type's, handles the last
  // message; NotifyUnitDestroyed comes after, once the object is no longer needed.
  if (previous != nullptr) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  const LRESULT result = PassOnUnitMessage(*unit, hwnd, message, wParam, lParam);
  NotifyUnitDestroyed(window, self);
  return result;
}
