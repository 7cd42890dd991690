// Keeps frames coming whatever the guest does.
//
// DMA runs and translations take no emulated time, so a tight loop of them could make one frame last for
// minutes, with the host deaf throughout. Such work is therefore counted, and paid
// off as cycles pass; while too much is owed the processor stands still, as the console's would behind a DMA
// run. The rate is eight times what the console's bus can move, so a game at the console's pace never waits.
#pragma once

#include "core/types.h"

// Work is measured in units moved by DMA; a processor cycle counts as one.
constexpr u32 WORK_PER_TRANSLATED_INSTRUCTION = 16;
constexpr u32 WORK_PER_CACHE_FLUSH = 256;
constexpr u32 WORK_PAID_PER_CYCLE = 4;
constexpr u32 OVERLOAD_LEVEL = 2'000'000;

// Not part of a save state: a loaded game owes nothing.
extern u32 work_owed;

// Set whenever the guest is held back. Whoever runs the emulator may count and clear it.
extern bool guest_held_back;

// Where this is true, the guest is held back.
inline bool is_overloaded()
{
    const bool overloaded = work_owed > OVERLOAD_LEVEL;
    guest_held_back |= overloaded;
    return overloaded;
}

// Stopping the processor has not helped: DMA is running on by itself.
inline bool is_swamped()
{
    return work_owed > 2 * OVERLOAD_LEVEL;
}

inline void pay_off_work(u32 cycles)
{
    const u32 paid = cycles * WORK_PAID_PER_CYCLE;
    work_owed = work_owed > paid ? work_owed - paid : 0;
}
