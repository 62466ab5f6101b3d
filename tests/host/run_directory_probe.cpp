// Started by platform_test: prints the run directory and
// the current directory that start-up leaves behind.
#include <cstdio>

#include <windows.h>

#include "host/file_services.h"
#include "host/wide_text.h"

int main() {
  InitializeRunDirectory();
  wchar_t current[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  // Both in the program's own texts, whatever the system's code page.
  std::printf("%s|%s\n", GetRunDirectory().c_str(), text::GbkSupersetFromWide(current).value_or("").c_str());
  return 0;
}
