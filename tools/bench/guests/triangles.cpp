// The filling of rows is ARM code in internal work RAM, and the rest is the cartridge's, as in a game.
#include "tools/bench/guests/triangles.h"

#include "demo/runtime/cartridge.h"

#include <array>
#include <utility>

namespace {

constexpr u32 ANGLES = 256;
constexpr u32 SINE_BITS = 14;

// sin(2 pi n / ANGLES) << SINE_BITS, from its series.
constexpr auto SINES = [] {
    std::array<s32, ANGLES> sines{};
    for (u32 n = 0; n < ANGLES; n++) {
        const double x = 2 * 3.14159265358979323846 * n / ANGLES - 3.14159265358979323846;
        double term = x, sum = 0;
        for (u32 k = 1; k < 30; k += 2) {
            sum += term;
            term *= -x * x / ((k + 1) * (k + 2));
        }
        const double value = -sum * (1 << SINE_BITS); // sin(x + pi) = -sin(x)
        sines[n] = s32(value < 0 ? value - 0.5 : value + 0.5);
    }
    return sines;
}();

constexpr s32 sine(u32 angle)
{
    return SINES[angle % ANGLES];
}

constexpr s32 cosine(u32 angle)
{
    return SINES[(angle + ANGLES / 4) % ANGLES];
}

struct Point3 {
    s32 x, y, z;
};

struct Point2 {
    s32 x, y;
};

// A ring: RING_STEPS around its middle, TUBE_STEPS around its tube, two triangles for each quad.
constexpr u32 RING_STEPS = 12;
constexpr u32 TUBE_STEPS = 6;
constexpr u32 VERTICES = RING_STEPS * TUBE_STEPS;
constexpr s32 RING_RADIUS = 46;
constexpr s32 TUBE_RADIUS = 18;

constexpr auto RING = [] {
    std::array<Point3, VERTICES> ring{};
    for (u32 around = 0; around < RING_STEPS; around++) {
        for (u32 tube = 0; tube < TUBE_STEPS; tube++) {
            const u32 a = around * ANGLES / RING_STEPS, t = tube * ANGLES / TUBE_STEPS;
            const s32 reach = (RING_RADIUS << SINE_BITS) + TUBE_RADIUS * cosine(t);
            ring[around * TUBE_STEPS + tube] = {
                s32(s64(reach) * cosine(a) >> 2 * SINE_BITS),
                TUBE_RADIUS * sine(t) >> SINE_BITS,
                s32(s64(reach) * sine(a) >> 2 * SINE_BITS),
            };
        }
    }
    return ring;
}();

// The viewer looks at the ring's middle from DISTANCE away; what is FOCAL away is drawn at its size.
constexpr s32 DISTANCE = 200;
constexpr s32 FOCAL = 220;
constexpr s32 ROUNDING = 2; // what the turns' shifts may add to a point's distance from the middle
constexpr s32 NEAREST = DISTANCE - RING_RADIUS - TUBE_RADIUS - ROUNDING;
constexpr s32 FARTHEST = DISTANCE + RING_RADIUS + TUBE_RADIUS + ROUNDING;
constexpr u32 FRACTION_BITS = 16;

// FOCAL / z and 1 / dy, for multiplying rather than dividing.
constexpr auto PERSPECTIVE = [] {
    std::array<s32, FARTHEST - NEAREST + 1> scale{};
    for (s32 z = NEAREST; z <= FARTHEST; z++)
        scale[z - NEAREST] = (FOCAL << FRACTION_BITS) / z;
    return scale;
}();
constexpr auto INVERSE = [] {
    std::array<s32, BITMAP_HEIGHT + 1> inverse{};
    for (u32 dy = 1; dy <= BITMAP_HEIGHT; dy++)
        inverse[dy] = (1 << FRACTION_BITS) / dy;
    return inverse;
}();

constexpr u16 rgb(u32 red, u32 green, u32 blue)
{
    return red | green << 5 | blue << 10;
}

// The bitmap is written two pixels at a time where it can be.
using PixelPair [[gnu::may_alias]] = u32;

// Fills from column x0 up to x1, both clipped to the row.
IWRAM_CODE ARM_CODE void fill_row(u16* row, s32 x0, s32 x1, u16 colour)
{
    if (x0 < 0)
        x0 = 0;
    if (x1 > s32(BITMAP_WIDTH))
        x1 = BITMAP_WIDTH;
    u16* pixel = row + x0;
    u16* const end = row + x1;
    if (pixel < end && address_of(pixel) % 4 != 0)
        *pixel++ = colour;
    const u32 pair = colour | u32(colour) << 16;
    for (; pixel + 2 <= end; pixel += 2)
        *reinterpret_cast<PixelPair*>(pixel) = pair;
    if (pixel < end)
        *pixel = colour;
}

// A sky that darkens towards the top.
IWRAM_CODE ARM_CODE void fill_background(u16* bitmap, u32 frame)
{
    for (u32 y = 0; y < BITMAP_HEIGHT; y++) {
        const u32 shade = (y + frame) / 8 % 32;
        fill_row(bitmap + y * BITMAP_WIDTH, 0, BITMAP_WIDTH, rgb(shade / 2, shade / 2, shade));
    }
}

// Twice the area of the triangle on the screen, which is more than 0 where it faces the viewer.
s32 facing(Point2 a, Point2 b, Point2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Walks the edges from the top corner down, one row at a time.
void fill_triangle(u16* bitmap, Point2 a, Point2 b, Point2 c, u16 colour)
{
    if (b.y < a.y)
        std::swap(a, b);
    if (c.y < a.y)
        std::swap(a, c);
    if (c.y < b.y)
        std::swap(b, c);
    if (a.y == c.y || c.y <= 0 || a.y >= s32(BITMAP_HEIGHT))
        return;

    const s32 long_slope = (c.x - a.x) * INVERSE[c.y - a.y];
    s32 long_x = a.x << FRACTION_BITS;
    for (s32 half = 0; half < 2; half++) {
        const Point2 from = half == 0 ? a : b, to = half == 0 ? b : c;
        const s32 slope = to.y > from.y ? (to.x - from.x) * INVERSE[to.y - from.y] : 0;
        s32 short_x = from.x << FRACTION_BITS;
        for (s32 y = from.y; y < to.y; y++) {
            if (y >= 0 && y < s32(BITMAP_HEIGHT)) {
                const s32 left = long_x >> FRACTION_BITS, right = short_x >> FRACTION_BITS;
                u16* const row = bitmap + y * BITMAP_WIDTH;
                if (left < right)
                    fill_row(row, left, right, colour);
                else
                    fill_row(row, right, left, colour);
            }
            long_x += long_slope;
            short_x += slope;
        }
    }
}

} // namespace

u32 TriangleScene::step()
{
    fill_background(bitmap, frame);

    // Turned about the vertical axis, then tilted towards the viewer.
    const u32 turn = frame * 3, tilt = frame * 2;
    Point2 projected[VERTICES];
    s32 depth[VERTICES];
    for (u32 n = 0; n < VERTICES; n++) {
        const Point3 p = RING[n];
        const s32 x = (p.x * cosine(turn) - p.z * sine(turn)) >> SINE_BITS;
        const s32 z1 = (p.x * sine(turn) + p.z * cosine(turn)) >> SINE_BITS;
        const s32 y = (p.y * cosine(tilt) - z1 * sine(tilt)) >> SINE_BITS;
        const s32 z = DISTANCE + ((p.y * sine(tilt) + z1 * cosine(tilt)) >> SINE_BITS);
        const s32 scale = PERSPECTIVE[z - NEAREST];
        projected[n] = {s32(BITMAP_WIDTH / 2) + (x * scale >> FRACTION_BITS),
                        s32(BITMAP_HEIGHT / 2) + (y * scale >> FRACTION_BITS)};
        depth[n] = z;
    }

    // Far quads first, so that near ones cover them; those that face away are left out.
    for (s32 band = FARTHEST; band > NEAREST; band -= 16) {
        for (u32 around = 0; around < RING_STEPS; around++) {
            for (u32 tube = 0; tube < TUBE_STEPS; tube++) {
                const u32 next_around = (around + 1) % RING_STEPS, next_tube = (tube + 1) % TUBE_STEPS;
                const u32 corners[4] = {around * TUBE_STEPS + tube, next_around * TUBE_STEPS + tube,
                                        next_around * TUBE_STEPS + next_tube,
                                        around * TUBE_STEPS + next_tube};
                const s32 z = depth[corners[0]];
                if (z > band || z <= band - 16)
                    continue;
                const Point2 a = projected[corners[0]], b = projected[corners[1]], c = projected[corners[2]],
                             d = projected[corners[3]];
                const s32 first = facing(a, b, c), second = facing(a, c, d);
                // The more of a quad faces the viewer, the more of the screen it covers, and the brighter.
                const s32 area = first + second;
                const u32 light = area >= 24 * 32 ? 31 : 7 + (area > 0 ? area : 0) / 32;
                const u16 colour = rgb(light, light * 3 / 4, (around + tube) % 2 * 12);
                if (first > 0)
                    fill_triangle(bitmap, a, b, c, colour);
                if (second > 0)
                    fill_triangle(bitmap, a, c, d, colour);
            }
        }
    }

    for (u32 pixel = frame % 7; pixel < BITMAP_WIDTH * BITMAP_HEIGHT; pixel += 7)
        checksum = checksum * 31 + bitmap[pixel];
    frame++;
    return checksum;
}
