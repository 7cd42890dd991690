// Drawing one pixel row of a run of tiles, which is what a line shows of a text background or of a sprite
// that is not rotated or scaled. `depth` is the number of bits in a texel: 4 or 8.
#pragma once

#include "video/pixel_writer.h"

#include <algorithm>
#include <type_traits>

template <unsigned depth>
constexpr u32 TILE_ROW_BYTES = (TILE_SIZE * depth) / 8;

template <unsigned depth>
constexpr u32 TILE_BYTES = (TILE_SIZE * TILE_ROW_BYTES<depth>);

// The eight texels of one row of a tile, the left-most in the lowest bits.
template <unsigned depth>
struct TileRow {
    std::conditional_t<depth == 4, u32, u64> texels = 0;
    u32 first_entry = 0;
};

template <unsigned depth>
[[gnu::always_inline]] inline TileRow<depth> fetch_tile_row(const u8* bytes, bool flipped, u32 first_entry)
{
    if constexpr (depth == 4) {
        constexpr u32 LOW_NIBBLES = 0x0F0F0F0F;
        u32 texels = word_at(bytes);
        if (flipped)
            texels = __builtin_bswap32((texels & LOW_NIBBLES) << 4 | (texels >> 4 & LOW_NIBBLES));
        return {texels, first_entry};
    } else {
        const u64 texels = u64(word_at(bytes + 4)) << 32 | word_at(bytes);
        return {flipped ? __builtin_bswap64(texels) : texels, first_entry};
    }
}

template <unsigned depth, class Writer>
[[gnu::always_inline]] inline void draw_texel_word(Writer writer, unsigned x, u32 first_entry, u32 texels)
{
    constexpr unsigned COUNT = 32 / depth;
    if (texels == 0)
        return draw_transparent(writer, x, x + COUNT);
#pragma GCC unroll 8
    for (unsigned i = 0; i < COUNT; i++)
        draw_texel(writer, x + i, first_entry, bits(texels, i * depth, depth));
}

template <unsigned depth, class Writer>
[[gnu::always_inline]] inline void draw_whole_tile(Writer writer, unsigned x, TileRow<depth> row)
{
    draw_texel_word<depth>(writer, x, row.first_entry, u32(row.texels));
    if constexpr (depth == 8)
        draw_texel_word<depth>(writer, x + TILE_SIZE / 2, row.first_entry, u32(row.texels >> 32));
}

template <unsigned depth, class Writer>
[[gnu::always_inline]] inline void draw_part_of_tile(Writer writer, unsigned start, unsigned end,
                                                     TileRow<depth> row, unsigned first_column)
{
    auto texels = row.texels >> (first_column * depth);
    if (texels == 0)
        return draw_transparent(writer, start, end);
    for (unsigned x = start; x < end; x++, texels >>= depth)
        draw_texel(writer, x, row.first_entry, bits(u32(texels), 0, depth));
}

// Screen column `start` shows pixel `position` of the strip, whose tile n is `row_of_tile(n)`.
template <class Writer, class RowOfTile>
[[gnu::always_inline]] inline void draw_tile_strip(Writer writer, unsigned start, unsigned end, u32 position,
                                                   RowOfTile row_of_tile)
{
    u32 tile = position / TILE_SIZE;
    unsigned x = start;
    if (const unsigned column = position % TILE_SIZE) {
        x = std::min(start + TILE_SIZE - column, end);
        draw_part_of_tile(writer, start, x, row_of_tile(tile++), column);
    }
    for (; x + TILE_SIZE <= end; x += TILE_SIZE)
        draw_whole_tile(writer, x, row_of_tile(tile++));
    if (x < end)
        draw_part_of_tile(writer, x, end, row_of_tile(tile), 0);
}
