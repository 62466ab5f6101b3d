// The installer's entry: keep DLLs beside the program out, then run it.
#include <windows.h>

#include "app/run_installer.h"
#include "host/system_library.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystem();
  return RunInstaller();
}
