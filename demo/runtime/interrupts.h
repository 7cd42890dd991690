// The cartridge's interrupt handler: ARM code in internal work RAM.
#pragma once

#include "core/types.h"

// Called with the IRQ_ bits that were raised, after they have been acknowledged and reported to IntrWait.
// It runs in system mode, on the game's stack, with interrupts disabled.
using InterruptHook = void (*)(u32 sources);

// Installs the handler and enables `sources`: in IE and IME, and in DISPSTAT for those of the display.
void interrupts_start(u32 sources, InterruptHook hook = nullptr);
