/*
 * FindEventHandler locates the unit in its window template, follows borrowed bindings, checks that
 * the type can raise events and maps the bound address to a program routine, recording the event
 * source. FireEvent calls that routine and copies back its reply.
 */
#include "form/engine/events.h"

#include <algorithm>
#include <vector>

#include "form/engine/engine_state.h"
#include "form/engine/runtime.h"
#include "form/engine/runtime_texts.h"
#include "form/engine/template_access.h"

namespace {

ProgramCode& Code() { return Engine().code; }
EventSource& Source() { return Engine().eventSource; }

EventHandler RoutineAt(std::uint32_t address) {
  const ProgramCode& code = Code();
  // Comparing address - start with size avoids overflow: with start 0x1000 and size 0x200, address
  // 0x1180 gives offset 0x180, while 0x1200 or any address below start gives nullptr.
  if (address < code.image.start || address - code.image.start >= code.image.size) return nullptr;
  std::uint32_t offset = address - code.image.start;
  for (std::size_t i = 0; i < code.routineCount; ++i)
    if (code.routines[i].offset == offset) return code.routines[i].handler;
  return nullptr;
}

}  // namespace

void SetProgramCode(const ProgramCode& code) { Code() = code; }

EventHandler FindEventHandler(UnitId window, UnitId unit, std::int32_t event) {
  if (runtime::EventSuppression() > 0) return nullptr;
  WindowTemplate* t = units::FindWindow(window);
  if (t == nullptr) runtime::ReportRuntimeError(runtime_text::kEventWindowMissing);
  std::optional<std::uint32_t> index = units::IndexOf(*t, unit);
  if (!index) runtime::ReportRuntimeError(runtime_text::kEventUnitMissing);

  // A unit may borrow the bindings of another unit of its type. A chain that
  // comes back to a unit already visited ends there, as a broken one does.
  std::vector<UnitId> visited{units::IdAt(*t, *index)};
  TypeId type = units::TypeOf(*t, *index);
  // For example, A borrows from B and B from A: A is visited, B is added, then A is seen again, so
  // B's bindings are used. A lender of another type stops the walk at the last unit visited.
  for (UnitId next = units::EventSourceOf(*t, *index); next != 0; next = units::EventSourceOf(*t, *index)) {
    if (std::find(visited.begin(), visited.end(), next) != visited.end()) break;
    std::optional<std::uint32_t> borrowed = units::IndexOf(*t, next);
    if (!borrowed || units::TypeOf(*t, *borrowed) != type) break;
    visited.push_back(next);
    index = borrowed;
  }

  std::optional<units::ResolvedType> resolved = units::ResolveUnitType(units::TypeOf(*t, *index));
  if (!resolved || !(resolved->flags & (type_flags::kWindowBased | type_flags::kRaisesEvents)))
    runtime::ReportRuntimeError(runtime_text::kEventUnitInvalid);

  std::optional<std::uint32_t> address = units::HandlerOf(*t, *index, event);
  // A handler address of 0 binds nothing.
  EventHandler handler = address && *address != 0 ? RoutineAt(*address) : nullptr;
  // The source names the unit asked for, not the lender; unit 0 becomes the id at index 0.
  if (handler != nullptr) Source() = EventSource{window, unit == 0 ? units::IdAt(*t, 0) : unit};
  return handler;
}

bool FireEvent(EventRecord& record) {
  EventHandler handler = FindEventHandler(record.window, record.unit, record.event);
  if (handler == nullptr) return false;
  // At most five arguments reach the handler.
  std::uint32_t count = std::min<std::uint32_t>(record.argumentCount, 5);
  EventReply reply = handler(record.arguments, count);
  Source().window = 0;
  if (reply.given) {
    record.replyGiven = 1;
    record.reply = reply.value;
  }
  return true;
}

bool FireEvent(UnitId window, UnitId unit, std::int32_t event) {
  EventRecord record;
  record.window = window;
  record.unit = unit;
  record.event = event;
  return FireEvent(record);
}

EventSource CurrentEventSource() { return Source(); }
