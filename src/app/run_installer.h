// The installer's run, once its entry has restricted the DLL search.
#pragma once

// Binds the import slots, starts the runtime, loads the start window hidden,
// lets its created event decide, runs the loop until the window is gone and
// runs the end routine. Returns the process's exit status. Part of the
// installer's image alone: it binds that image's import slots.
int RunInstaller();
