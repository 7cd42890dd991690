// The two pseudo-random sequences of the noise channel, worked out once so that playing one is a look-up.
#pragma once

#include "core/types.h"

constexpr u32 NOISE_LONG_BITS = 32767;
constexpr u32 NOISE_SHORT_BITS = 127;

constexpr u32 noise_words(u32 bit_count)
{
    return (bit_count + 31) / 32;
}

// The output of the 15-bit and of the 7-bit shift register, from the top bit of the first word on.
extern u32 noise_table_15[noise_words(NOISE_LONG_BITS)];
extern u32 noise_table_7[noise_words(NOISE_SHORT_BITS)];

void build_noise_tables();

inline bool noise_bit(const u32* table, u32 position)
{
    return bit(table[position / 32], 31 - position % 32);
}
