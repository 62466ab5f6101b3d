// Everything the engine keeps for the whole run, in one place: the engine
// runs on one thread, and each of its parts reaches its own share of this
// state through Engine(). A test that wants the engine as a new process
// finds it takes down its windows and calls StartEngineClean.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <windows.h>

#include "form/description/form_description.h"
#include "form/description/unit_types.h"
#include "form/engine/engine_records.h"
#include "form/engine/slot_table.h"
#include "form/engine/unit_object.h"
#include "picture/picture_cursor.h"

class BusyWindow;

// What the loader keeps for each loaded window beside its unit objects.
struct WindowLifecycle {
  bool firstShowPending = false;
  bool destroyRequested = false;
  HWND focusMemory = nullptr;
  const BusyWindow* busy = nullptr;
};

struct IdleEntry {
  HWND window;
  IdleRoutine routine;
  void* parameter;
};

// The fatal error box as the program shows it: the system's message box.
int ShowFatalBoxInMessageBox(HWND owner, const char* text, const char* caption, UINT flags);

// The run's records of runtime.h.
struct RuntimeRecords {
  void (*exitCleanup)() = nullptr;
  bool oleInitialized = false;
  int eventSuppression = 0;
  bool loopStarted = false;
  HWND hiddenOwner = nullptr;
  runtime::FatalBoxSeam fatalBox{&ShowFatalBoxInMessageBox};
  // The size of the last allocation that failed, for the fatal error of a
  // failure that nothing handles.
  std::size_t failedAllocation = 0;
  bool reportingOutOfMemory = false;
};

struct EngineState {
  // The templates read at start-up and the program's unit types
  // (template_access.h).
  std::vector<WindowTemplate> templates;
  std::span<const UnitLibrary> libraries;
  // The live unit objects, by the key in their record's object slot
  // (live_units.h).
  SlotTable<std::unique_ptr<UnitObject>> liveUnits;
  // The units' own mouse pointers, by the key in their cursor slot
  // (unit_cursor.h).
  SlotTable<UnitCursor> cursors;
  // By window id, while the window is loaded (loader.h).
  std::map<UnitId, WindowLifecycle> lifecycles;
  // message_loop.h
  std::vector<IdleEntry> idleRoutines;
  // The routines that bindings name, and whose event runs now (events.h).
  ProgramCode code{};
  EventSource eventSource;
  RuntimeRecords runtime;
};

EngineState& Engine();

// Forgets everything the engine keeps, as a new process starts: OLE is
// uninitialised when start-up initialised it and the hidden owner window
// goes. Refused, changing nothing, while any unit is live: its window would
// keep an object that is gone.
bool StartEngineClean();
