// The ring into which every source adds its output, and from which the output blocks are drained.
#pragma once

#include "core/hardware.h"
#include "core/types.h"
#include "sound/sound.h"

// Steps and phases are 16.16 fixed point.
constexpr unsigned FIXED_SHIFT = 16;
constexpr u32 FIXED_ONE = 1 << FIXED_SHIFT;

// Sound keeps time in ticks of 1/`sound_rate` of a cycle, of which a cycle and an output frame both take a
// whole number. Nothing then drifts, however long a game runs.
constexpr u64 TICKS_PER_CYCLE = sound_rate;
constexpr u64 TICKS_PER_FRAME = CYCLES_PER_SECOND;
constexpr unsigned TICKS_PER_FRAME_SHIFT = 24;
static_assert(TICKS_PER_FRAME == u64(1) << TICKS_PER_FRAME_SHIFT);

// Positions count values, of which a frame has two: left, then right.
constexpr u32 MIX_RING_SIZE = 65536;
constexpr u32 VALUES_PER_FRAME = 2;

// The margin, in values, that is kept ahead of the drain.
constexpr u32 sound_latency_shift = 1;
constexpr u32 sound_latency = 16 << sound_latency_shift;

extern s16 mix_ring[MIX_RING_SIZE];
extern u32 mix_read_pos;

// Where the tone, wave and noise channels go on. The drain reads no further.
extern u32 psg_write_pos;

// While this is false nothing is mixed, but silence still flows.
extern bool sound_master_enable;

constexpr u32 ring_advance(u32 position, u32 values)
{
    return (position + values) % MIX_RING_SIZE;
}

// Adds one frame to the ring and returns the position of the next.
inline u32 mix_frame(u32 position, s32 left, s32 right)
{
    mix_ring[position] += left;
    mix_ring[position + 1] += right;
    return ring_advance(position, VALUES_PER_FRAME);
}

// The position at which cycle `total` is heard. It must not lie before the last update.
u32 ring_position_at(u32 total);

void sound_reset();

// Moves `bytes` of samples from the ring into `block`, leaving silence behind.
void sound_drain(s16* block, u32 bytes);
