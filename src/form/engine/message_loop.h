// The engine's message loop, its idle processing and the pre-translation
// that lets windows see keys before their controls do.
#pragma once

#include <windows.h>

#include "form/engine/engine_records.h"

// Runs until the last loaded window is gone; returns at once when none is.
void RunMessageLoop();

// Dispatches every message already waiting, stopping before a quit message.
void PumpWaitingMessages();

// Offers msg to the units from its target up to the top-level window, then
// dispatches it unless one of them consumed it.
void DispatchWithPreTranslation(MSG& msg);

// Idle routines (engine_records.h) are kept for unit types that animate or
// poll; none of this program's types registers one.
void RegisterIdleRoutine(HWND window, IdleRoutine routine, void* parameter);
