// The two direct-sound FIFOs. Each overflow of a FIFO's timer mixes one sample's worth of frames into the
// ring, at a position of the FIFO's own.
#pragma once

#include "core/types.h"
#include "sound/sound.h"

constexpr u32 FIFO_SIZE = 32;

struct DirectSoundFifo {
    s8 samples[FIFO_SIZE];
    u32 read_index; // the sample that the next overflow plays
    u32 write_index;
    u32 fraction; // how long after that sample's overflow the next frame comes, in ticks: less than a frame
    u32 ring_pos;
    u32 routing;
    bool full_volume;
    bool in_step; // `ring_pos` has kept up with the clock
};

extern DirectSoundFifo sound_fifos[FIFO_COUNT];

// Append samples, lowest byte first. A full FIFO loses its oldest.
void fifo_push8(u32 number, u8 value);
void fifo_push16(u32 number, u16 value);
void fifo_push32(u32 number, u32 value);

// Turns the waiting samples into silence.
void fifo_clear(u32 number);

// Empties the FIFO, for a ring that starts afresh.
void fifo_restart(u32 number);
