/*
 * Runs the engine's message loop. While no message waits, idle rounds run the registered idle
 * routines and raise each loaded window's idle event; the loop blocks in WaitMessage only when no
 * routine or handler asks for more. Every message goes through DispatchWithPreTranslation, which
 * offers it to the unit objects from its target window upward before translating and dispatching
 * it.
 */
#include "form/engine/message_loop.h"

#include <vector>

#include "form/engine/engine_state.h"
#include "form/engine/events.h"
#include "form/engine/live_units.h"
#include "form/engine/runtime.h"
#include "form/engine/template_access.h"

namespace {

std::vector<IdleEntry>& IdleRoutines() { return Engine().idleRoutines; }

// One round of idle work; true when something asked for more.
bool RunIdle(DWORD idleSince) {
  bool more = false;
  std::vector<IdleEntry>& routines = IdleRoutines();
  // Walks from the end, so erasing an entry whose window is gone never shifts an entry not yet
  // visited.
  for (std::size_t i = routines.size(); i-- > 0;) {
    if (!IsWindow(routines[i].window)) {
      routines.erase(routines.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    more |= routines[i].routine(routines[i].window, routines[i].parameter);
  }
  for (WindowTemplate* t : units::AllWindows()) {
    if (LiveUnit(*t, 0) == nullptr) continue;
    EventRecord idle;
    idle.window = units::WindowIdOf(*t);
    idle.event = window_event::kIdle;
    idle.argumentCount = 1;
    // The DWORD subtraction wraps correctly across the tick count's rollover: with idleSince
    // 4294967000 and a current count of 200, the argument is 496.
    idle.arguments[0] = static_cast<std::int32_t>(GetTickCount() - idleSince);
    if (FireEvent(idle) && idle.replyGiven && idle.reply != 0) more = true;
  }
  return more;
}

}  // namespace

void RegisterIdleRoutine(HWND window, IdleRoutine routine, void* parameter) {
  IdleRoutines().push_back(IdleEntry{window, routine, parameter});
}

void DispatchWithPreTranslation(MSG& msg) {
  for (HWND hwnd = msg.hwnd; hwnd != nullptr; hwnd = GetParent(hwnd)) {
    if (UnitObject* unit = UnitOfWindow(hwnd); unit != nullptr && unit->operations->preTranslate != nullptr) {
      if (unit->operations->preTranslate(*unit, msg)) return;
    }
    // Stops at the first window that is not a child, so the climb never passes from a top-level
    // window to its owner.
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) break;
  }
  // A Unicode loop: keys typed into the program's Unicode windows arrive as
  // UTF-16 characters, not in the system's code page.
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void PumpWaitingMessages() {
  MSG msg;
  // Peeks without removing first, so a quit message stays queued for RunMessageLoop's GetMessageW.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    DispatchWithPreTranslation(msg);
  }
}

void RunMessageLoop() {
  runtime::SetLoopStarted();
  if (!AnyWindowLoaded()) return;
  MSG msg;
  for (;;) {
    DWORD idleSince = GetTickCount();
    // idleSince stays fixed for the whole idle stretch, so each round reports the full time since
    // the last message.
    while (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!RunIdle(idleSince)) {
        WaitMessage();
        break;
      }
    }
    // GetMessageW returns 0 on the quit message and -1 on failure; both end the loop.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return;
    DispatchWithPreTranslation(msg);
  }
}
