#include "app/run_installer.h"

#include "app/form_ids.h"
#include "app/handlers.h"
#include "app/installer_state.h"
#include "app/program_types.h"
#include "assets/form_block.h"
#include "form/engine/engine_start.h"
#include "form/engine/loader.h"
#include "form/engine/message_loop.h"
#include "form/engine/runtime.h"
#include "host/system_library.h"

int RunInstaller() {
  // First, before anything is read or written: a system that lacks one of
  // the functions ends the program here, with the player's files untouched,
  // and no slot is read while it still holds 0.
  BindImportSlots({velmora_import_slots, velmora_import_slot_count});
  InitializeRuntime(InstallerCode(), ProgramUnitTypes(), FormDescriptionBlock());
  runtime::RegisterExitCleanup(&ReleaseInstallerState);
  LoadStartWindow(form_ids::kStartWindow);
  RunMessageLoop();
  runtime::RunEndRoutine();
  return 0;
}
