// The plain records that the engine's parts hand to each other and that its
// state (engine_state.h) keeps.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "form/description/form_description.h"
#include "form/description/unit_record.h"

struct EventReply {
  bool given = false;
  std::int32_t value = 0;
};

// A routine of the program that a form binding can name.
using EventHandler = EventReply (*)(const std::int32_t* arguments, std::uint32_t count);

// The program's routines by their offset from the code start; handler
// addresses in the form are code start + offset.
struct ProgramRoutine {
  std::uint32_t offset;
  EventHandler handler;
};
struct ProgramCode {
  CodeImage image;
  const ProgramRoutine* routines;
  std::size_t routineCount;
};

// The unit whose event's handler runs (events.h).
struct EventSource {
  UnitId window = 0;
  UnitId unit = 0;
};

// A routine a unit type runs while the queue is empty, for as long as its
// window exists; returning true asks for another idle call.
using IdleRoutine = bool (*)(HWND window, void* parameter);

namespace runtime {

// How a fatal error box is shown; tests put their own in to read the text.
struct FatalBoxSeam {
  int (*show)(HWND owner, const char* text, const char* caption, UINT flags);
};

}  // namespace runtime
