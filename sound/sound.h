// The sound unit as the machine core drives it. It mixes four tone, wave and noise channels and two
// direct-sound FIFOs into the blocks of "sound/output.h".
#pragma once

#include "core/hardware.h"
#include "core/types.h"

// Output frames, of one left and one right sample each, per second.
constexpr u32 sound_rate = 44100;

// A channel register has changed: the timing loop owes the unit a `sound_update`, and clears the flag.
extern bool sound_dirty;

// Silences the unit for a new game, whose clock starts at 0.
void sound_init();

// Follows a machine whose clock and registers a save state has just replaced, and sets `sound_dirty`.
void sound_state_loaded();

// Mixes up to cycle `total` and hands every full block to the host.
void sound_update(u32 total);

// Forgets what is waiting to be heard, but for a few frames.
void sound_resync();

// Guest writes to the offsets from REG_SOUND1CNT_L up to SOUND_REGISTERS_END, aligned to their width. They
// store the register themselves.
constexpr u32 SOUND_REGISTERS_END = REG_FIFO_B + 4;

void sound_write8(u32 offset, u8 value);
void sound_write16(u32 offset, u16 value);
void sound_write32(u32 offset, u32 value);

// FIFO A is number 0 and FIFO B number 1; bit n of a timer's `fifo_flags` says that it feeds FIFO n.
constexpr u32 FIFO_COUNT = 2;

// Plays one sample, and runs the FIFO's DMA channel when it is low. `period` is the cycles to the timer's
// next overflow, at least 1, and places the sample's frames; `step`, the timer's overflows per output frame
// in 16.16 fixed point, only draws the line to the next sample.
void fifo_timer_overflow(u32 step, u64 period, u32 number);

// How many of the timer's next overflows leave the FIFO above the level at which it asks for more: at those
// nothing happens that the guest could see.
u32 fifo_quiet_overflows(u32 number);

// The FIFO's timer has been started: it skips the time for which it stood still.
void fifo_catch_up(u32 number);
