// A large program, all of which runs every ten rounds: 2,000 functions in 200 KB of external work RAM.
#pragma once

#include "tools/bench/guests/sprawl.h"

struct LargeProgram {
    static constexpr u32 PIECES = 2000;
    static constexpr u32 SLICES = 10;

    // One slice of the program. The result depends on all that has run so far.
    u32 step()
    {
        const u32 first = slice * PIECES / SLICES;
        value = sprawl::run(sprawl::Pieces<PIECES>::THUMB, first, first + PIECES / SLICES, value);
        slice = (slice + 1) % SLICES;
        return value;
    }

    u32 slice = 0;
    u32 value = 1;
};
