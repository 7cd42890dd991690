// Sorting, walking edges and filling rows are ARM code in internal work RAM, and the rest is the cartridge's,
// as in a game.
#include "tools/bench/guests/triangles.h"

#include "demo/runtime/cartridge.h"

#include <array>
#include <utility>

namespace {

constexpr u32 ANGLES = 256;
constexpr u32 SINE_BITS = 14;
constexpr double PI = 3.14159265358979323846;

// sin(2 pi n / ANGLES) << SINE_BITS, from its series.
constexpr auto SINES = [] {
    std::array<s32, ANGLES> sines{};
    for (u32 n = 0; n < ANGLES; n++) {
        const double x = 2 * PI * n / ANGLES - PI;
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

constexpr u32 MOST_TRIANGLES = 2 * VERTICES;
constexpr u32 INDEX_BITS = 8;
static_assert(MOST_TRIANGLES <= 1 << INDEX_BITS);

struct Triangle {
    Point2 a, b, c;
    u16 colour;
};

// The triangles that face the viewer, and their order: each depth above its index, farthest first.
Triangle triangles[MOST_TRIANGLES];
u32 order[MOST_TRIANGLES];

// Where a triangle's edges cross each row: its first column, and the one after its last.
s32 left_columns[BITMAP_HEIGHT], right_columns[BITMAP_HEIGHT];

IWRAM_CODE ARM_CODE void sort_far_first(u32* keys, u32 count)
{
    for (u32 sorted = 1; sorted < count; sorted++) {
        const u32 key = keys[sorted];
        u32 place = sorted;
        for (; place > 0 && keys[place - 1] < key; place--)
            keys[place] = keys[place - 1];
        keys[place] = key;
    }
}

// Notes the column of an edge in each row from `from` down to `to`, leaving out rows off the bitmap.
IWRAM_CODE ARM_CODE void walk_edge(s32* columns, Point2 from, Point2 to)
{
    if (to.y <= from.y)
        return;
    const s32 slope = (to.x - from.x) * INVERSE[to.y - from.y];
    s32 x = from.x << FRACTION_BITS;
    s32 y = from.y;
    if (y < 0) {
        x -= slope * y;
        y = 0;
    }
    const s32 end = to.y < s32(BITMAP_HEIGHT) ? to.y : s32(BITMAP_HEIGHT);
    for (; y < end; y++) {
        columns[y] = x >> FRACTION_BITS;
        x += slope;
    }
}

IWRAM_CODE ARM_CODE void fill_rows(u16* bitmap, s32 top, s32 bottom, u16 colour)
{
    for (s32 y = top; y < bottom; y++)
        fill_row(bitmap + y * BITMAP_WIDTH, left_columns[y], right_columns[y], colour);
}

void fill_triangle(u16* bitmap, Triangle triangle)
{
    Point2 a = triangle.a, b = triangle.b, c = triangle.c;
    if (b.y < a.y)
        std::swap(a, b);
    if (c.y < a.y)
        std::swap(a, c);
    if (c.y < b.y)
        std::swap(b, c);
    if (a.y == c.y || c.y <= 0 || a.y >= s32(BITMAP_HEIGHT))
        return;

    // The edge from top to bottom is on the right where the middle corner lies to its left.
    const bool long_edge_right = facing(a, b, c) < 0;
    s32* const long_side = long_edge_right ? right_columns : left_columns;
    s32* const short_side = long_edge_right ? left_columns : right_columns;
    walk_edge(long_side, a, c);
    walk_edge(short_side, a, b);
    walk_edge(short_side, b, c);
    fill_rows(bitmap, a.y < 0 ? 0 : a.y, c.y < s32(BITMAP_HEIGHT) ? c.y : BITMAP_HEIGHT, triangle.colour);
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

    // Two triangles for each quad; those that face away are left out, and far ones are drawn first.
    u32 count = 0;
    for (u32 around = 0; around < RING_STEPS; around++) {
        for (u32 tube = 0; tube < TUBE_STEPS; tube++) {
            const u32 next_around = (around + 1) % RING_STEPS, next_tube = (tube + 1) % TUBE_STEPS;
            const u32 corners[4] = {around * TUBE_STEPS + tube, next_around * TUBE_STEPS + tube,
                                    next_around * TUBE_STEPS + next_tube, around * TUBE_STEPS + next_tube};
            for (u32 half = 0; half < 2; half++) {
                const u32 a = corners[0], b = corners[1 + half], c = corners[2 + half];
                const s32 area = facing(projected[a], projected[b], projected[c]);
                if (area <= 0)
                    continue;
                // The more of it faces the viewer, the more of the screen it covers, and the brighter.
                const u32 light = area >= 24 * 16 ? 31 : 7 + area / 16;
                triangles[count] = {projected[a], projected[b], projected[c],
                                    rgb(light, light * 3 / 4, (around + tube) % 2 * 12)};
                order[count] = u32(depth[a] + depth[b] + depth[c]) << INDEX_BITS | count;
                count++;
            }
        }
    }
    sort_far_first(order, count);
    for (u32 n = 0; n < count; n++)
        fill_triangle(bitmap, triangles[order[n] & ((1 << INDEX_BITS) - 1)]);

    for (u32 pixel = frame % 7; pixel < BITMAP_WIDTH * BITMAP_HEIGHT; pixel += 7)
        checksum = checksum * 31 + bitmap[pixel];
    frame++;
    return checksum;
}
