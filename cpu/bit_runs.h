// Runs of bits in an array of words, bit 0 of the first word first.
#pragma once

#include "core/types.h"

#include <algorithm>

// Sets or clears the `count` bits from bit `first` on, a word at a time.
inline void set_bit_run(u32* words, u32 first, u32 count, bool value)
{
    constexpr u32 WORD_BITS = 32;
    for (u32 bit = first; bit < first + count;) {
        const u32 shift = bit % WORD_BITS;
        const u32 length = std::min(WORD_BITS - shift, first + count - bit);
        const u32 mask = (length == WORD_BITS ? ~0u : (1u << length) - 1) << shift;
        u32& word = words[bit / WORD_BITS];
        word = value ? word | mask : word & ~mask;
        bit += length;
    }
}
