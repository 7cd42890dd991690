#include "app/scale2xsai.h"

#include <algorithm>

namespace {

// Positions in the source are 16.16 fixed point.
constexpr u32 FRACTION_BITS = 16;
constexpr u32 ONE = 1 << FRACTION_BITS;

constexpr u32 WEIGHT_BITS = 5;
constexpr u32 FULL_WEIGHT = 1 << WEIGHT_BITS;

constexpr u32 RED_BLUE_MASK = 0xF81F;
constexpr u32 GREEN_MASK = 0x07E0;

// Moves green to the upper half of a word, so that one multiplication weights all three channels.
constexpr u32 Spread(u32 pixel)
{
    return (pixel & RED_BLUE_MASK) | (pixel & GREEN_MASK) << 16;
}

constexpr u16 Pack(u32 spread)
{
    return (spread >> 16 & GREEN_MASK) | (spread & RED_BLUE_MASK);
}

constexpr u32 Weight(u32 fraction)
{
    return bits(fraction, FRACTION_BITS - WEIGHT_BITS, WEIGHT_BITS);
}

constexpr u16 BlendSpread(u32 a, u32 b, u32 t)
{
    const u32 weight = Weight(t);
    return Pack((a * (FULL_WEIGHT - weight) + b * weight) >> WEIGHT_BITS);
}

constexpr u16 BlendSpread(u32 a, u32 b, u32 c, u32 d, u32 tx, u32 ty)
{
    const u32 fx = Weight(tx);
    const u32 fy = Weight(ty);
    const u32 fxy = fx * fy >> WEIGHT_BITS;
    return Pack((a * (FULL_WEIGHT - fx - fy + fxy) + b * (fx - fxy) + c * (fy - fxy) + d * fxy) >>
                WEIGHT_BITS);
}

// A line of half the diagonal's slope through the middle of a cell.
constexpr u32 HalfSlope(u32 fraction)
{
    return fraction / 2 + ONE / 4;
}

// The output pixels, along one axis, that lie between two neighbouring source pixels.
struct Span {
    int first = 0;
    int count = 0;
    u32 fraction = 0; // of the first
    u32 step = 0;
};

// Hands out the spans of one axis in order.
class Axis {
public:
    Axis(int source_size, int output_size)
        : size(output_size), step((source_size - 1) * ONE / std::max(output_size - 1, 1))
    {
    }

    Span Next()
    {
        Span span{next, 0, fraction, step};
        for (; fraction < ONE && next < size; fraction += step)
            ++next;
        span.count = next - span.first;
        fraction -= ONE;
        return span;
    }

private:
    int size;
    u32 step;
    int next = 0;
    u32 fraction = 0;
};

// The output pixels inside one cell.
struct Block {
    u16* first;
    int pixel_step;
    int row_step;
    Span columns;
    Span rows;

    // Sets each to shade(x, y), where x and y are its fractions within the cell.
    template <class Shade>
    void Fill(Shade shade) const
    {
        u16* row = first;
        for (u32 left = rows.count, y = rows.fraction; left; --left, y += rows.step, row += row_step) {
            u16* pixel = row;
            for (u32 n = columns.count, x = columns.fraction; n; --n, x += columns.step, pixel += pixel_step)
                *pixel = shade(x, y);
        }
    }
};

// The four source rows around a row of cells. A cell is the square A B C D; the ring around it tells which
// way an edge through it runs on.
//
//       E F
//     G A B I
//     H C D J
//       K L
struct SourceRows {
    const u16* above;
    const u16* upper;
    const u16* lower;
    const u16* below;
    int last_column;
};

struct Ring {
    u16 e, f, g, h, i, j, k, l;
};

Ring RingAround(const SourceRows& rows, int column)
{
    const int left = std::max(column - 1, 0);
    const int right = std::min(column + 2, rows.last_column);
    return {.e = rows.above[column],
            .f = rows.above[column + 1],
            .g = rows.upper[left],
            .h = rows.lower[left],
            .i = rows.upper[right],
            .j = rows.lower[right],
            .k = rows.below[column],
            .l = rows.below[column + 1]};
}

// A equals D: an edge falls from the upper left to the lower right.
void FillFallingEdge(const Block& block, u16 a, u16 b, u16 c, Ring ring)
{
    const bool shallow_above = a == ring.j && a != ring.e;
    const bool shallow_below = a == ring.g && a != ring.l;
    const bool steep_right = a == ring.e && a != ring.j;
    const bool steep_left = a == ring.l && a != ring.g;
    block.Fill([=, edge = Spread(a), above = Spread(b), below = Spread(c)](u32 x, u32 y) {
        const u32 mx = HalfSlope(x);
        const u32 my = HalfSlope(y);
        if (shallow_above && y <= mx)
            return BlendSpread(edge, above, mx - y);
        if (shallow_below && y >= mx)
            return BlendSpread(edge, below, y - mx);
        if (steep_right && x >= my)
            return BlendSpread(edge, above, x - my);
        if (steep_left && x <= my)
            return BlendSpread(edge, below, my - x);
        return y >= x ? BlendSpread(edge, below, y - x) : BlendSpread(edge, above, x - y);
    });
}

// B equals C: an edge rises from the lower left to the upper right.
void FillRisingEdge(const Block& block, u16 a, u16 b, u16 d, Ring ring)
{
    const bool shallow_above = b == ring.h && b != ring.f;
    const bool shallow_below = b == ring.i && b != ring.k;
    const bool steep_left = b == ring.f && b != ring.h;
    const bool steep_right = b == ring.k && b != ring.i;
    block.Fill([=, edge = Spread(b), above = Spread(a), below = Spread(d)](u32 x, u32 y) {
        const u32 mx = HalfSlope(x);
        const u32 my = HalfSlope(y);
        const u32 from_right = ONE - x;
        const u32 from_bottom = ONE - y;
        if (shallow_above && from_bottom >= mx)
            return BlendSpread(edge, above, from_bottom - mx);
        if (shallow_below && from_bottom <= mx)
            return BlendSpread(edge, below, mx - from_bottom);
        if (steep_left && from_right >= my)
            return BlendSpread(edge, above, from_right - my);
        if (steep_right && from_right <= my)
            return BlendSpread(edge, below, my - from_right);
        return from_bottom >= x ? BlendSpread(edge, above, from_bottom - x)
                                : BlendSpread(edge, below, x - from_bottom);
    });
}

// The rule is chosen once for a cell, not for each of its output pixels.
void FillCell(const Block& block, const SourceRows& rows, int column)
{
    const u16 a = rows.upper[column];
    const u16 b = rows.upper[column + 1];
    const u16 c = rows.lower[column];
    const u16 d = rows.lower[column + 1];
    if (a == b && c == d && a == c)
        block.Fill([a](u32, u32) { return a; });
    else if (a == d && b != c)
        FillFallingEdge(block, a, b, c, RingAround(rows, column));
    else if (b == c && a != d)
        FillRisingEdge(block, a, b, d, RingAround(rows, column));
    else
        block.Fill([a = Spread(a), b = Spread(b), c = Spread(c), d = Spread(d)](u32 x, u32 y) {
            return BlendSpread(a, b, c, d, x, y);
        });
}

} // namespace

u16 Blend2Rgb565(u16 a, u16 b, u32 t)
{
    return BlendSpread(Spread(a), Spread(b), t);
}

u16 Blend4Rgb565(u16 a, u16 b, u16 c, u16 d, u32 tx, u32 ty)
{
    return BlendSpread(Spread(a), Spread(b), Spread(c), Spread(d), tx, ty);
}

void Scale2xSaI(const u16* source, int source_pitch, int, u16* dest, int row_step, int pixel_step, int width,
                int height, int source_width, int source_height)
{
    constexpr int PIXEL_BYTES = sizeof(u16);
    const auto source_row = [&](int row) {
        return source + std::clamp(row, 0, source_height - 1) * (source_pitch / PIXEL_BYTES);
    };

    Block block{dest, pixel_step / PIXEL_BYTES, row_step / PIXEL_BYTES, {}, {}};
    Axis vertical(source_height, height);
    for (int row = 0; row < source_height - 1; ++row) {
        const SourceRows rows{source_row(row - 1), source_row(row), source_row(row + 1), source_row(row + 2),
                              source_width - 1};
        block.rows = vertical.Next();
        Axis horizontal(source_width, width);
        for (int column = 0; column < source_width - 1; ++column) {
            block.columns = horizontal.Next();
            block.first = dest + block.rows.first * block.row_step + block.columns.first * block.pixel_step;
            FillCell(block, rows, column);
        }
    }
}
