// The installer's entry as a Windows 7 without KB2533623 runs it: that
// system lacks SetDefaultDllDirectories, so the program's own folder stays
// first in the DLL search and only what RestrictDllSearchToSystem does
// without it keeps planted DLLs out. Wine always has the function, and it
// would hide whether the rest works; this image skips it, as such a system
// would.
#include <windows.h>

#include "app/run_installer.h"
#include "host/system_library.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchWithoutDefaultDirectories();
  return RunInstaller();
}
