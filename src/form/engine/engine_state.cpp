/*
 * Keeps the engine's one state and shows fatal boxes in the system message box, widening both
 * texts first.
 */
#include "form/engine/engine_state.h"

#include <ole2.h>

#include "host/wide_text.h"

int ShowFatalBoxInMessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  return MessageBoxW(owner, text::WideForDisplay(text).c_str(), text::WideForDisplay(caption).c_str(), flags);
}

EngineState& Engine() {
  // Built on first call, then shared.
  static EngineState state;
  return state;
}

bool StartEngineClean() {
  EngineState& engine = Engine();
  if (!engine.liveUnits.Empty()) return false;
  if (engine.runtime.hiddenOwner != nullptr) DestroyWindow(engine.runtime.hiddenOwner);
  if (engine.runtime.oleInitialized) OleUninitialize();
  // Reset only after releasing what the old state held.
  engine = EngineState{};
  return true;
}
