// Keeping DLLs that lie beside the installer out of its process. Players
// start it from the game folder, which mod loaders fill with proxy DLLs
// (version.dll, winmm.dll, d3d9.dll, ...), and the platform looks in a
// program's own folder first for every DLL that is not one of its KnownDLLs.
#pragma once

#include <span>
#include <type_traits>

#include <windows.h>

// Limits every later DLL load by bare name, the platform's own included, to
// the system directory. Called first thing in the entry, before anything
// loads a DLL by name.
void RestrictDllSearchToSystem();

// What RestrictDllSearchToSystem does on a system without
// SetDefaultDllDirectories (Windows 7 without KB2533623), where the
// program's own folder stays first in the search: the current directory
// leaves it, and the DLLs that the system's own DLLs load later by bare name
// are loaded now from the system directory, so that those loads find them
// loaded. What the system DLLs import is kept out by loading them by full
// path (LoadSystemLibrary).
void RestrictDllSearchWithoutDefaultDirectories();

// The system directory's copy of library (a bare file name), loaded by full
// path and kept for the rest of the process; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* library);

// Whether Function is declared WINAPI (stdcall), as every system function
// this program looks up is. On i686 a pointer of another convention calls
// the function with the stack the callee does not expect; on x86_64 there
// is one convention and every function type passes.
template <typename Function>
struct IsWinapi : std::false_type {};
template <typename Result, typename... Arguments>
struct IsWinapi<Result WINAPI(Arguments...)> : std::true_type {};

// A function of a loaded module, typed as the system declares it: Function
// is the declaration's own type, decltype(_TrackMouseEvent) say, never one
// written again by hand. Null when the module lacks it.
template <typename Function>
Function* ModuleFunction(HMODULE module, const char* name) {
  static_assert(IsWinapi<Function>::value, "a system function is declared WINAPI");
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A function of a system DLL that is not among the KnownDLLs, which the
// program therefore does not import; null when the system lacks it.
template <typename Function>
Function* SystemFunction(const wchar_t* library, const char* name) {
  return ModuleFunction<Function>(LoadSystemLibrary(library), name);
}

// The installer's calls into user32, gdi32, ole32 and shell32 go through
// slots of its own instead of its import table, because what a program
// imports is loaded, with everything it imports in turn, before its entry
// can restrict the DLL search. On Windows that would be harmless: those four
// are KnownDLLs, mapped from the system's own section whatever lies in the
// program's folder, and so are the DLLs they import. Under Wine there are
// no KnownDLLs: the DLLs they import are looked for in the program's folder
// first, the game folder where mod loaders leave proxy DLLs. Delay-import
// libraries (dlltool -y) would defer the loading just as well, but those of
// binutils 2.40 leave the i686 slots at 0, and no import descriptor names
// them, so the first call jumps to address 0. This machinery can go once the
// toolchain's delay-import libraries give i686 slots that are filled at the
// first call: scripts/check-import-slots on such a build tells.
//
// One record per function of app/system_imports.txt; the build
// (tools/make_import_slots.py) makes the slot, holding 0, and the record.
struct ImportSlot {
  void** slot;
  const char* function;
  const wchar_t* library;
};

// The records of the program's image, those of one DLL together. Only
// images made with the list define them; nothing else may name them.
extern "C" const ImportSlot velmora_import_slots[];
extern "C" const unsigned velmora_import_slot_count;

// Loads each record's DLL from the system directory by full path and puts
// the function in its slot, all in one loop: called right after
// RestrictDllSearchToSystem, before the program reads or writes anything
// and before any slot is read. Where the system lacks a function the player
// is told which, and the process ends with status -1 before it has touched
// any of the player's files.
void BindImportSlots(std::span<const ImportSlot> imports);
