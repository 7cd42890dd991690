// Places and directions in the game's world, and how the camera sees them.
#pragma once

#include "bios/tables.h"
#include "demo/art/art.h"

// Lengths count 1/256 of a pixel of the ground's picture.
constexpr s32 UNIT = AFFINE_ONE;

// A full turn is 0x10000, clockwise; 0 is up the map, towards the sun.
using Angle = s16;

constexpr s32 degrees(s32 count)
{
    return count * 0x10000 / 360;
}

constexpr s32 sine(Angle angle)
{
    const u32 step = u16(angle) >> 8;
    const s32 rise = SINES[(step + 1) % SINE_STEPS] - SINES[step];
    return SINES[step] + (rise * (angle & 0xFF) >> 8);
}

// The ground repeats, and so do these coordinates: they wrap.
struct Place {
    u32 x, y;
    s32 altitude;
};

// Where something lies for an observer.
struct Bearing {
    s32 ahead, right, up;
};

class Direction {
public:
    constexpr explicit Direction(Angle angle) : sin(sine(angle)), cos(sine(angle + degrees(90))) {}

    constexpr s32 forward_x(s32 length) const { return times(length, sin); }
    constexpr s32 forward_y(s32 length) const { return -times(length, cos); }

    constexpr Place step(Place from, s32 length) const
    {
        return {from.x + forward_x(length), from.y + forward_y(length), from.altitude};
    }

    constexpr Bearing bearing(s32 dx, s32 dy, s32 up) const
    {
        return {times(dx, sin) - times(dy, cos), times(dx, cos) + times(dy, sin), up};
    }

    constexpr Bearing bearing(Place from, Place to) const
    {
        return bearing(to.x - from.x, to.y - from.y, to.altitude - from.altitude);
    }

private:
    // In two halves, so that the product fits 32 bits.
    static constexpr s32 times(s32 length, s32 ratio)
    {
        return ((length >> 8) * ratio + ((length & 0xFF) * ratio >> 8)) >> (SINE_FRACTION_BITS - 8);
    }

    s32 sin, cos;
};

// The camera looks level, so the horizon stays on its line.
struct Camera {
    Place place;
    Angle heading;
};

constexpr s32 FOCAL_LENGTH = 160; // in pixels

// How far the sky has slid to the left. A full turn is about 2 pi focal lengths.
constexpr s32 sky_shift(Angle heading)
{
    return heading * 2 * PANORAMA_WIDTH >> 16;
}

struct Pixel {
    s32 x, y;
};

// The size in pixels of a length that lies so far ahead.
constexpr s32 apparent(s32 length, s32 ahead)
{
    return length * FOCAL_LENGTH / ahead;
}

constexpr Pixel project(Bearing bearing)
{
    return {SCREEN_WIDTH / 2 + apparent(bearing.right, bearing.ahead),
            HORIZON - apparent(bearing.up, bearing.ahead)};
}
