// The console's clock. Guest code runs for a budget of cycles; then the timing loop brings the timers and the
// display up to date, raises their interrupts and grants the next budget.
#pragma once

#include "core/state_fields.h"
#include "core/types.h"

extern u32 total_cycles;    // since the game started; wraps
extern u32 cycles_to_event; // the current budget
extern s32 video_countdown; // what is left of the line's drawing or blanking period

// This frame is neither drawn nor shown.
extern bool frame_skip_now;

// Stops the timers and DMA, restarts the clock and empties the translation caches.
void core_reset();

// Accounts for the whole of the last budget, and for as many more as the guest stays halted or has
// the host overloaded; returns the next. The register file must be complete. SLOT_PC_CHANGED then says
// whether the guest was sent elsewhere, its translated code thrown away, or `guest_end` called.
extern "C" u32 system_run_events();

void frame_skip_decide();

void timing_state_fields(StateFields& state);
