// The console's colours: five bits each of red, green and blue, red lowest.
#pragma once

#include "core/types.h"

#include <array>
#include <initializer_list>

using Colour = u16;

template <u32 size>
using Colours = std::array<Colour, size>;

constexpr u32 COLOUR_CHANNELS = 3;
constexpr u32 CHANNEL_BITS = 5;

// From 0xRRGGBB.
constexpr Colour rgb(u32 hex)
{
    return bits(hex, 19, 5) | bits(hex, 11, 5) << 5 | bits(hex, 3, 5) << 10;
}

// The colour `part` of `whole` along the way between two others.
constexpr Colour mix(Colour from, Colour to, u32 part, u32 whole)
{
    u32 mixed = 0;
    for (u32 low = 0; low < COLOUR_CHANNELS * CHANNEL_BITS; low += CHANNEL_BITS) {
        const u32 sum = bits(from, low, CHANNEL_BITS) * (whole - part) + bits(to, low, CHANNEL_BITS) * part;
        mixed |= (sum + whole / 2) / whole << low;
    }
    return mixed;
}

struct ColourStop {
    u32 index;
    u32 hex;
};

// The given colours at their indices, with even steps between them.
template <u32 size>
constexpr Colours<size> gradient(std::initializer_list<ColourStop> stops)
{
    Colours<size> colours{};
    for (const ColourStop* from = stops.begin(); from + 1 != stops.end(); from++) {
        const ColourStop* to = from + 1;
        for (u32 i = from->index; i <= to->index; i++)
            colours[i] = mix(rgb(from->hex), rgb(to->hex), i - from->index, to->index - from->index);
    }
    return colours;
}
