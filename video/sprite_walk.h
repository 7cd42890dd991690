// Finding the texel that a sprite puts on each column of the current line. The sprite renderers and the OBJ
// window differ only in the writer that they give it to.
#pragma once

#include "video/affine_walk.h"
#include "video/sprite_lists.h"
#include "video/sprites.h"
#include "video/tile_strip.h"

#include <algorithm>
#include <bit>

// Where the texels of a sprite lie. Offsets wrap within sprite tile memory.
template <unsigned depth>
class SpriteImage {
public:
    SpriteImage(const Sprite& sprite, TileMapping mapping)
        : first_tile(sprite.tiles), tile_row_shift(std::countr_zero(tile_row_distance(sprite, mapping)))
    {
    }

    u32 row_offset(u32 v) const
    {
        return first_tile + (v / TILE_SIZE << tile_row_shift) + v % TILE_SIZE * TILE_ROW_BYTES<depth>;
    }

    static const u8* bytes_at(u32 offset)
    {
        return vram_area + SPRITE_TILES_OFFSET + offset % SPRITE_TILES_BYTES;
    }

    u32 texel(u32 u, u32 v) const
    {
        const u32 bit_in_row = u % TILE_SIZE * depth;
        const u32 byte = *bytes_at(row_offset(v) + u / TILE_SIZE * TILE_BYTES<depth> + bit_in_row / 8);
        return bits(byte, bit_in_row % 8, depth);
    }

private:
    static u32 tile_row_distance(const Sprite& sprite, TileMapping mapping)
    {
        constexpr u32 SHEET_ROW_BYTES = 1 * KB;
        return mapping == TileMapping::OneDimensional ? sprite.width / TILE_SIZE * TILE_BYTES<depth>
                                                      : SHEET_ROW_BYTES;
    }

    u32 first_tile;
    u32 tile_row_shift;
};

template <unsigned depth, class Writer>
[[gnu::always_inline]] inline void draw_normal_sprite(Writer writer, const Sprite& sprite,
                                                      SpriteImage<depth> image, ColumnRun run,
                                                      u32 first_entry)
{
    // The sizes are powers of two, so an exclusive or with the last row or tile counts from the far end.
    const bool hflip = sprite.hflip;
    const u32 row_flip = sprite.vflip ? sprite.height - 1 : 0;
    const u32 tile_flip = hflip ? sprite.width / TILE_SIZE - 1 : 0;
    const u32 row = image.row_offset((io16(REG_VCOUNT) - sprite.y) ^ row_flip);

    draw_tile_strip(writer, run.start, run.end, run.start - sprite.x, [=](u32 tile) {
        return fetch_tile_row<depth>(image.bytes_at(row + (tile ^ tile_flip) * TILE_BYTES<depth>), hflip,
                                     first_entry);
    });
}

// The centre of the box shows the centre of the image.
inline AffineWalk sprite_walk(const Sprite& sprite)
{
    const s32 dx = -(sprite.x + sprite.box_width / 2); // of screen column 0
    const s32 dy = io16(REG_VCOUNT) - (sprite.y + sprite.box_height / 2);
    return {
        .u0 = u32(sprite.width / 2 * AFFINE_ONE + sprite.pa * dx + sprite.pb * dy),
        .v0 = u32(sprite.height / 2 * AFFINE_ONE + sprite.pc * dx + sprite.pd * dy),
        .pa = sprite.pa,
        .pc = sprite.pc,
    };
}

template <unsigned depth, class Writer>
[[gnu::always_inline]] inline void draw_affine_sprite(Writer writer, const Sprite& sprite,
                                                      SpriteImage<depth> image, ColumnRun run,
                                                      u32 first_entry)
{
    const AffineWalk walk = sprite_walk(sprite);
    walk.for_each_texel(
        walk.run_inside(sprite.width, sprite.height, run.start, run.end),
        [=](unsigned x, u32 u, u32 v) { draw_texel(writer, x, first_entry, image.texel(u, v)); });
}

// Draws `run`, which must lie within the sprite's box, with `flags` on its entries.
template <class Writer>
void draw_sprite(Writer writer, const Sprite& sprite, TileMapping mapping, ColumnRun run, u32 flags)
{
    const u32 first_entry = sprite.first_index | flags;
    if (sprite.affine && sprite.has_256_colours)
        draw_affine_sprite<8>(writer, sprite, {sprite, mapping}, run, first_entry);
    else if (sprite.affine)
        draw_affine_sprite<4>(writer, sprite, {sprite, mapping}, run, first_entry);
    else if (sprite.has_256_colours)
        draw_normal_sprite<8>(writer, sprite, {sprite, mapping}, run, first_entry);
    else
        draw_normal_sprite<4>(writer, sprite, {sprite, mapping}, run, first_entry);
}

// Calls `visit(sprite, run)` for each sprite of the list whose box shares a run of columns with the span.
template <class Visit>
[[gnu::always_inline]] inline void for_each_sprite(unsigned list, unsigned start, unsigned end, Visit visit)
{
    const u32 line = io16(REG_VCOUNT);
    const u32 count = sprite_line_counts[list][line];
    for (u32 i = 0; i < count; i++) {
        const Sprite& sprite = decoded_sprites[sprite_line_lists[list][line][i]];
        const s32 left = std::max<s32>(sprite.x, start);
        const s32 right = std::min<s32>(sprite.x + sprite.box_width, end);
        if (left < right)
            visit(sprite, ColumnRun{unsigned(left), unsigned(right)});
    }
}
