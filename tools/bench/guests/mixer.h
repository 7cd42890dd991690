// A sound driver: it resamples eight voices into a stereo pair, and copies the result into an echo's delay
// line. It touches no hardware, so it is compiled for the console and for the host alike.
#pragma once

#include "core/hardware.h"

constexpr u32 SAMPLES_PER_FRAME = 304;
constexpr u32 CYCLES_PER_SAMPLE = CYCLES_PER_FRAME / SAMPLES_PER_FRAME;

struct alignas(u32) SoundFrame {
    s8 left[SAMPLES_PER_FRAME];
    s8 right[SAMPLES_PER_FRAME];
};

struct Mixer {
    static constexpr u32 VOICE_COUNT = 8;
    static constexpr u32 ECHO_FRAMES = 8;

    struct Voice {
        u32 position, step; // in samples, with a fraction
        s32 left_volume, right_volume;
    };

    struct Sum {
        s32 left, right;
    };

    Mixer();

    // Mixes a frame's sound into `echo[0]`. The result depends on everything that has been mixed so far.
    u32 step();

    Voice voices[VOICE_COUNT];
    Sum sums[SAMPLES_PER_FRAME];
    SoundFrame echo[ECHO_FRAMES] = {}; // newest first
    u32 checksum = 0;
};
