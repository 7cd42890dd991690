// Numbers that look random, and are the same in every run, on the console and on the host.
#pragma once

#include "core/types.h"

struct Random {
    u32 state = 1;

    constexpr u32 word()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // `limit` is at most 65536.
    constexpr u32 below(u32 limit) { return (word() >> 16) * limit >> 16; }
};
