// Sqrt, ArcTan, ArcTan2 and GetBiosChecksum.
#include "bios/tables.h"

// In vectors.S.
extern "C" s32 divide(s32 dividend, s32 divisor);

namespace {

constexpr u32 BIOS_CHECKSUM = 0xBAAE187F; // the console's, which games compare

constexpr s32 TURN = 0x10000;
constexpr s32 TANGENT_ONE = 0x4000;

// A slope runs from 0 to 1. Its high bits choose an entry of the table, and the angles there have extra bits
// so that they are rounded only once.
constexpr u32 SLOPE_BITS = 15;
constexpr u32 SLOPE_FRACTION_BITS = 8;
constexpr u32 SLOPE_STEPS = 1 << (SLOPE_BITS - SLOPE_FRACTION_BITS);
constexpr u32 ANGLE_EXTRA = 4;

constexpr auto ANGLES = tabulate<u16, SLOPE_STEPS + 2>([](u32 step) {
    return __builtin_atan(double(step) / SLOPE_STEPS) / RADIANS_PER_TURN * TURN * ANGLE_EXTRA;
});

// For 0 <= rise <= run, and run > 0.
s32 octant_angle(u32 run, u32 rise)
{
    while (run >> (31 - SLOPE_BITS)) {
        run /= 2;
        rise /= 2;
    }
    const u32 slope = divide(rise << SLOPE_BITS, run);
    return (interpolate<SLOPE_FRACTION_BITS>(ANGLES, slope) + ANGLE_EXTRA / 2) / ANGLE_EXTRA;
}

u32 magnitude(s32 value)
{
    return value < 0 ? -u32(value) : value;
}

// The direction of (x, y), within half a turn of the x axis.
s32 direction(s32 x, s32 y)
{
    if (x == 0 && y == 0)
        return 0;

    const u32 run = magnitude(x);
    const u32 rise = magnitude(y);
    s32 angle = rise <= run ? octant_angle(run, rise) : TURN / 4 - octant_angle(rise, run);
    if (x < 0)
        angle = TURN / 2 - angle;
    return y < 0 ? -angle : angle;
}

} // namespace

// Each step settles one bit of the root.
extern "C" u32 square_root(u32 value)
{
    u32 root = 0;
#pragma GCC unroll 16
    for (u32 place = 1 << 30; place != 0; place >>= 2) {
        const u32 trial = root + place;
        root >>= 1;
        if (value >= trial) {
            value -= trial;
            root += place;
        }
    }
    return root;
}

extern "C" s32 arc_tan(s32 tangent)
{
    return direction(TANGENT_ONE, tangent);
}

extern "C" u32 arc_tan2(s32 x, s32 y)
{
    return u16(direction(x, y));
}

extern "C" u32 get_bios_checksum()
{
    return BIOS_CHECKSUM;
}
