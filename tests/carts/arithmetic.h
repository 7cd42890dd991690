// What the arithmetic cartridge leaves at the start of video memory.
#pragma once

#include "core/types.h"

struct ArithmeticReport {
    static constexpr u32 ROUNDS = 4;

    // Each is computed from the seed `number + 1`, for the round of that number.
    struct Round {
        u32 from_cartridge;
        u32 from_iwram;
        u32 from_ewram;
        u32 rewritten; // the seed, from a routine that the round has just written
    } rounds[ROUNDS];

    u32 finished;
};
