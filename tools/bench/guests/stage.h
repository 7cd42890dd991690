// The picture and the sound of an ordinary game, which every workload has going behind its own work.
#pragma once

#include "tools/bench/guests/mixer.h"

// For a workload that mixes no sound of its own.
extern const SoundFrame STEADY_HUM;

struct Stage {
    u32 backgrounds = 2;
    u32 sprites = 16;
    const SoundFrame* sound = &STEADY_HUM;
};

// Shows scrolling text backgrounds and moving sprites. Plays a tone and noise, and the stage's sound over and
// over through both FIFOs. The vertical-blank interrupt keeps all of it going.
void stage_start(const Stage& wanted);
