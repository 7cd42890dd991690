// The picture and the sound of an ordinary game, which every workload has going behind its own work.
#pragma once

#include "demo/runtime/bios_calls.h"
#include "tools/bench/guests/mixer.h"
#include "tools/bench/guests/progress.h"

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

// For a workload that does a round of its routine in each frame: counts the rounds, and waits for the next
// frame after each.
template <class Routine>
[[noreturn]] void repeat_each_frame(Routine& routine, volatile Progress& progress)
{
    for (;;) {
        progress.count_round(routine.step());
        bios_wait_for_vblank();
    }
}
