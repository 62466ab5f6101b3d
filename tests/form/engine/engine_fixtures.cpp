/*
 * Supplies the test program that the form engine runs under test. It provides a table of
 * kRoutineCount routines, each of which journals itself and then runs an action stored in a shared
 * static array. It also provides test-only unit types whose create makes a STATIC control that
 * journals and raises events, and helpers that encode forms and start the runtime on them. Every
 * fixture appends to one shared journal, which ResetJournal clears together with the actions.
 * TestRuntime's destructor destroys the loaded windows, pumps messages and starts the engine
 * clean. CreationRecorder points a thread-wide CBT hook at its own vector until Stop.
 */
#include "engine_fixtures.h"

#include <array>
#include <cstdio>
#include <utility>

#include "app/program_routines.h"
#include "form/description/button_properties.h"
#include "form/description/window_properties.h"
#include "form/engine/engine_start.h"
#include "form/engine/engine_state.h"
#include "form/engine/live_units.h"
#include "form/engine/loader.h"
#include "form/engine/message_loop.h"
#include "form/engine/template_access.h"
#include "form/engine/unit_window.h"
#include "form/units/button_unit.h"
#include "form/units/window_unit.h"

namespace engine_fixtures {

namespace {

using RoutineAction = std::function<EventReply(const std::int32_t*, std::uint32_t)>;

// A function-local static, so the table exists before any routine or setter first touches it; an
// empty entry means the routine only journals.
std::array<RoutineAction, kRoutineCount>& Actions() {
  static std::array<RoutineAction, kRoutineCount> actions;
  return actions;
}

// Each instantiation journals its number and the current event source's unit before its action;
// with no action it replies with a default EventReply.
template <int N>
EventReply Routine(const std::int32_t* arguments, std::uint32_t count) {
  Journal().push_back(RanEntry(N, CurrentEventSource().unit));
  const RoutineAction& action = Actions()[N];
  return action ? action(arguments, count) : EventReply{};
}

// Expands to one ProgramRoutine per index, so index 3 gets offset 0x30 and &Routine<3>, pairing
// each code offset with its journaling routine.
template <std::size_t... N>
constexpr std::array<ProgramRoutine, sizeof...(N)> RoutineTable(std::index_sequence<N...>) {
  return {ProgramRoutine{RoutineOffset(static_cast<int>(N)), &Routine<static_cast<int>(N)>}...};
}

// Built at compile time; TestCode hands the engine its data pointer and size.
constexpr auto kRoutines = RoutineTable(std::make_index_sequence<kRoutineCount>());

// Zero-padded to eight uppercase digits, so 0x6010000 gives "06010000"; sixteen bytes hold the
// digits and terminator.
std::string Hex(UnitId id) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08X", id);
  return digits;
}

const char* WindowState(bool shown) { return shown ? "shown" : "hidden"; }

// Asks the root ancestor, so a probe reports whether its top-level window is visible rather than
// its own style.
bool TopLevelShown(HWND hwnd) { return IsWindowVisible(GetAncestor(hwnd, GA_ROOT)) != FALSE; }

// A window with no unit object falls to DefWindowProcW; for the rest the previous procedure and
// ids are read first, and every message not returned early goes on to that procedure.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  UnitObject* probe = UnitOfWindow(hwnd);
  if (probe == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  WNDPROC previous = probe->previousProc;
  UnitId window = probe->window, self = probe->unit;
  switch (message) {
    case WM_SHOWWINDOW:
      // Only an explicit show; a parent's showing reports its children too.
      if (wParam && lParam == 0) Journal().push_back(ShownEntry(self, TopLevelShown(hwnd)));
      break;
    // Turns the engine's own messages into the probe's events, so a test sees which units received
    // them.
    case kUnitsCreatedMessage:
      FireEvent(window, self, kUnitsCreatedEvent);
      break;
    case kLoadFinishedMessage:
      FireEvent(window, self, kLoadFinishedEvent);
      break;
    // Journals the end, then lets EndUnitWindow finish this message instead of the previous
    // procedure.
    case WM_NCDESTROY:
      Journal().push_back(DestroyedEntry(self));
      return EndUnitWindow(hwnd, message, wParam, lParam);
    default:
      break;
  }
  return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

extern const UnitTypeOperations kProbeOperations;

std::unique_ptr<UnitObject> CreateProbe(const UnitCreateArgs& args) {
  // The control id reaches the child through the HMENU parameter.
  HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | args.style, args.x, args.y, args.width, args.height,
                              args.parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(args.controlId)),
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd == nullptr) return nullptr;
  // Stacked at the bottom, against the platform's habit of putting a new
  // control on top, so that the final order is the loader's doing alone.
  SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  // Unit 0 names the window's own unit, so this is the window's native window; a probe made under
  // another unit, such as a child of A, reports another window.
  HWND windowHwnd = WindowOfUnit(args.window, 0);
  Journal().push_back(CreatedEntry(args.unit, static_cast<UINT>(GetDlgCtrlID(hwnd)),
                                   windowHwnd != nullptr && GetParent(hwnd) == windowHwnd, TopLevelShown(hwnd)));
  std::unique_ptr<UnitObject> probe = NewUnitObject<UnitObject>(kProbeOperations, args);
  // Subclassed before the create event, so messages sent from the handler already pass through
  // ProbeProc.
  AttachUnitWindow(*probe, hwnd, &ProbeProc);
  FireEvent(args.window, args.unit, kCreateEvent);
  return probe;
}

// Returns null, so any attempt to make a unit of these types fails.
std::unique_ptr<UnitObject> CreateNothing(const UnitCreateArgs&) { return nullptr; }

const UnitTypeOperations kProbeOperations = {.create = &CreateProbe};
const UnitTypeOperations kRefusingOperations = {.create = &CreateNothing};

// 窗口 in the ANSI code page.
const UnitTypeInfo kWindowTypeInfo{"\xB4\xB0\xBF\xDA", kWindowTypeFlags, kWindowPropertyTable,
                                   &kWindowUnitOperations};
const UnitTypeInfo kProbeTypeInfo{"probe", type_flags::kWindowBased, {}, &kProbeOperations};
const UnitTypeInfo kHiddenTypeInfo{
    "hidden", type_flags::kWindowBased | type_flags::kHiddenAtRunTime, {}, &kProbeOperations};
const UnitTypeInfo kRefusingTypeInfo{"refusing", type_flags::kWindowBased, {}, &kRefusingOperations};
const UnitTypeInfo kMuteTypeInfo{"mute", 0, {}, &kRefusingOperations};

// 按钮 in the ANSI code page.
const UnitTypeInfo kButtonTypeInfo{"\xB0\xB4\xC5\xA5", kButtonTypeFlags, kButtonPropertyTable,
                                   &kButtonUnitOperations};

// Listed in the same order as the header's TypeId constants, the window type first.
const UnitTypeInfo* const kTypes[] = {&kWindowTypeInfo,   &kProbeTypeInfo, &kHiddenTypeInfo,
                                      &kRefusingTypeInfo, &kMuteTypeInfo,  &kButtonTypeInfo};
const UnitLibrary kLibraries[] = {{kTypes}};

// The active recorder's vector; the hook records only while this is set.
std::vector<CreationRequest>* recording = nullptr;

// Copies each creation request before the window exists: the class name comes from the new handle,
// and a null title is stored as empty text.
LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && recording != nullptr) {
    const CREATESTRUCTW& cs = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    char name[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
    recording->push_back(CreationRequest{name, cs.lpszName != nullptr ? cs.lpszName : L"",
                                         static_cast<DWORD>(cs.style), cs.dwExStyle, cs.x, cs.y, cs.cx, cs.cy});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

std::span<const UnitLibrary> TestLibraries() { return kLibraries; }

const ProgramCode& TestCode() {
  // Built once, on the first call.
  static const ProgramCode code{kProgramCodeImage, kRoutines.data(), kRoutines.size()};
  return code;
}

// Replaces routine n's action; ResetJournal later sets every action back to empty.
void SetRoutineAction(int n, RoutineAction action) { Actions()[static_cast<std::size_t>(n)] = std::move(action); }

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::string CreatedEntry(UnitId unit, UINT controlId, bool underItsWindow, bool windowShown) {
  return "created " + Hex(unit) + " as control " + std::to_string(controlId) + " under " +
         (underItsWindow ? "its window" : "another window") + ", window " + WindowState(windowShown);
}

std::string ShownEntry(UnitId unit, bool windowShown) {
  return "shown " + Hex(unit) + ", window " + WindowState(windowShown);
}

std::string DestroyedEntry(UnitId unit) { return "destroyed " + Hex(unit); }

std::string RanEntry(int routine, UnitId source) {
  return "routine " + std::to_string(routine) + " ran for " + Hex(source);
}

// Four hex digits, so WM_QUIT (0x12) gives "0012".
std::string RetrievedEntry(UINT message, bool forTheWindow) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X", message);
  return std::string("retrieved message ") + digits + (forTheWindow ? " for the window" : " for another window");
}

// IsWindow is checked first, since a destroyed handle has no visibility to report.
std::string LoadedEntry(HWND window) {
  return std::string("loaded, the window ") + (!IsWindow(window)         ? "gone"
                                               : IsWindowVisible(window) ? "shown"
                                                                         : "hidden");
}

// Each byte becomes two uppercase digits, read as unsigned so high bytes do not print as negative:
// "ab" gives "6162".
std::string HexBytes(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", c);
    out += digits;
  }
  return out;
}

void ResetJournal() {
  Journal().clear();
  for (RoutineAction& action : Actions()) action = nullptr;
}

// Events 0, 2, 3 and 4 go to the created, destroying, moved and resized routines; event 1 stays
// unbound, and the close-query test adds it.
std::vector<EventBinding> WindowBindings() {
  return {{0, RoutineOffset(kOnCreated)},
          {2, RoutineOffset(kOnDestroying)},
          {3, RoutineOffset(kOnMoved)},
          {4, RoutineOffset(kOnResized)}};
}

// Every unit starts at (10,10) with size 60x20; a window unit instead gets 400x300 and a
// serialised property blob with a caption and start position 0.
UnitRecordFields UnitOf(TypeId type, std::uint32_t flags, std::vector<EventBinding> bindings) {
  UnitRecordFields f;
  f.type = type;
  f.left = 10;
  f.top = 10;
  f.width = 60;
  f.height = 20;
  f.cursorSpec = {0, 0, 0, 0};
  f.flags = flags;
  f.bindings = std::move(bindings);
  if (type == kWindowType) {
    WindowProperties p;
    p.caption = "engine test";
    p.startPosition = 0;
    f.propertyBlob = SerialiseWindowProperties(p);
    f.width = 400;
    f.height = 300;
  }
  return f;
}

// Records are encoded in the given order, which becomes the index order.
WindowDescription WindowOf(UnitId window, const std::vector<TestUnit>& units) {
  WindowDescription w;
  w.window = window;
  for (const TestUnit& u : units) w.units.push_back(UnitDescription{u.id, EncodeUnitRecord(u.fields)});
  return w;
}

std::vector<std::uint8_t> FormOf(const std::vector<WindowDescription>& windows) {
  return EncodeFormDescription(windows);
}

void StartRuntime(std::span<const std::uint8_t> block) { InitializeRuntime(TestCode(), TestLibraries(), block); }

TestRuntime::TestRuntime(const std::vector<WindowDescription>& windows) { StartRuntime(FormOf(windows)); }

// Windows whose index-0 unit is live are destroyed first, and posted messages are then settled,
// because StartEngineClean is refused while any unit lives.
TestRuntime::~TestRuntime() {
  for (WindowTemplate* t : units::AllWindows())
    if (LiveUnit(*t, 0) != nullptr) DestroyUnit(UnitReference{units::WindowIdOf(*t), 0, kWindowType}, true);
  Settle();
  ResetJournal();
  StartEngineClean();
}

// The global is set before the hook is installed, so the first creation after construction is
// captured.
CreationRecorder::CreationRecorder() {
  recording = &requests_;
  hook_ = SetWindowsHookExW(WH_CBT, &RecordCreation, nullptr, GetCurrentThreadId());
}

CreationRecorder::~CreationRecorder() { Stop(); }

// The global is cleared only if it still points here, leaving any later recorder's vector in
// place.
void CreationRecorder::Stop() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  hook_ = nullptr;
  if (recording == &requests_) recording = nullptr;
}

// The comparison ignores case, so "static" matches "Static".
std::vector<CreationRequest> CreationRecorder::requests(const std::string& className) const {
  std::vector<CreationRequest> matching;
  for (const CreationRequest& r : requests_)
    if (lstrcmpiA(r.className.c_str(), className.c_str()) == 0) matching.push_back(r);
  return matching;
}

// A failed step returns nullptr: an unknown window, a unit absent from the template, or a unit
// with no live object.
HWND WindowOfUnit(UnitId window, UnitId unit) {
  WindowTemplate* t = units::FindWindow(window);
  std::optional<std::uint32_t> index = t ? units::IndexOf(*t, unit) : std::nullopt;
  UnitObject* live = index ? LiveUnit(*t, *index) : nullptr;
  return live != nullptr ? live->hwnd : nullptr;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// Two points, so both corners of the rectangle are mapped from screen coordinates to the parent's
// client coordinates.
RECT RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Twenty rounds of pumping with 10 ms sleeps, about 200 ms in all, give late-posted messages time
// to arrive.
void Settle() {
  for (int round = 0; round < 20; ++round) {
    PumpWaitingMessages();
    Sleep(10);
  }
}

}  // namespace engine_fixtures
