// Tables that the compiler fills in, for guest code: it has no floating point when it runs.
#pragma once

#include "core/types.h"

#include <array>
#include <numbers>

// Entry i is `function(i)`, rounded to the nearest integer.
template <class T, u32 size>
constexpr std::array<T, size> tabulate(auto function)
{
    std::array<T, size> table{};
    for (u32 i = 0; i < size; i++)
        table[i] = T(__builtin_round(function(i)));
    return table;
}

constexpr double RADIANS_PER_TURN = 2 * std::numbers::pi;

constexpr u32 SINE_STEPS = 256; // in a turn
constexpr u32 SINE_FRACTION_BITS = 14;

inline constexpr auto SINES = tabulate<s16, SINE_STEPS>(
    [](u32 step) { return __builtin_sin(RADIANS_PER_TURN * step / SINE_STEPS) * (1 << SINE_FRACTION_BITS); });

constexpr s32 times_sine(s32 value, u32 step)
{
    return value * SINES[step % SINE_STEPS] >> SINE_FRACTION_BITS;
}

constexpr s32 times_cosine(s32 value, u32 step)
{
    return times_sine(value, step + SINE_STEPS / 4);
}

// Reads between a table's entries, on the straight line that joins them.
template <u32 fraction_bits>
constexpr u32 interpolate(const auto& table, u32 position)
{
    const u32 index = position >> fraction_bits;
    const u32 rise = table[index + 1] - table[index];
    return table[index] + u32(u64(rise) * bits(position, 0, fraction_bits) >> fraction_bits);
}
