// The programmable sound generator: two tone channels, the wave channel and the noise channel. They are
// rendered in bulk, each with a 256 Hz clock of its own for length, envelope and sweep.
#pragma once

#include "core/types.h"
#include "sound/registers.h"

constexpr u32 DUTY_STEPS = 8;

inline constexpr s8 duty_patterns[][DUTY_STEPS] = {
    {-8, -8, -8, -8, 7, -8, -8, -8},
    {-8, -8, -8, -8, 7, 7, -8, -8},
    {-8, -8, 7, 7, 7, 7, -8, -8},
    {7, 7, 7, 7, -8, -8, 7, 7},
};

// The envelope and the wave channel give their volumes as fractions of this.
constexpr s32 FULL_VOLUME = 0x4000;

// Periods, countdowns and the length are in ticks of the 256 Hz clock.
struct PsgChannel {
    u32 frequency;
    u32 step;  // added to `phase` in every output frame
    u32 phase; // the place in the duty pattern, the wave digits or the noise sequence
    u32 tick;  // the fraction of a tick that has passed

    u32 env_initial;
    u32 env_volume;
    bool env_up;
    bool env_active;
    u32 env_countdown;
    u32 env_period;

    bool sweep_active;
    bool sweep_down;
    u32 sweep_countdown;
    u32 sweep_period;
    u32 sweep_shift;

    bool length_enabled;
    u32 length_count;

    bool noise_short;

    bool wave_two_banks;
    u32 wave_bank;
    s32 wave_volume;

    u32 routing;
    bool active;
    bool wave_enabled;
    const s8* pattern = duty_patterns[DUTY_HALF];
};

extern PsgChannel psg_channels[PSG_CHANNEL_COUNT];

extern u32 psg_ratio_index;
extern u32 master_volume_right;
extern u32 master_volume_left;

// Wave RAM has been written since it was last expanded into digits.
extern bool wave_dirty;

// The `step` for the values of a channel's frequency register.
u32 tone_step(u32 frequency);
u32 wave_step(u32 frequency);
u32 noise_step(u32 divider, u32 shift);

// The phase at which the noise sequence in use starts again.
u32 noise_phase_end(const PsgChannel& channel);

void psg_reset();

// Adds `frames` frames of every channel to the ring from `position` on. Returns the status bits of the
// channels that were sounding at the start.
u32 psg_render(u32 position, u32 frames);
