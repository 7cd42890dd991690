// How a guest that repeats a routine tells the benchmark what it has done.
#pragma once

#include "core/hardware.h"

// It lies at the start of external work RAM. A run can end between two stores, so a round's result is in
// place before the round is counted, and does not replace the one before it.
struct Progress {
    u32 rounds;
    u32 results[2];

    u32 last_result() const { return results[rounds % 2]; }

    void count_round(u32 result) volatile
    {
        const u32 round = rounds + 1;
        results[round % 2] = result;
        rounds = round;
    }
};
