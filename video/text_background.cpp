// Text backgrounds: scrolling maps of tiles, made of one, two or four screen blocks of 32 by 32 entries.
#include "video/backgrounds.h"

#include "video/tile_strip.h"

namespace {

// Each span reads the control and scroll registers afresh, finds the one map row that the line
// crosses, and lets the tile strip code ask for tiles by map column. Each map entry then gives the
// tile, its flips and, for 4-bit tiles, its palette bank. Only the pixel form, the role and the
// texel depth differ between the renderers.
constexpr u32 MAP_ENTRY_BYTES = 2;
constexpr u32 MAP_ROW_BYTES = SCREEN_BLOCK_TILES * MAP_ENTRY_BYTES;
constexpr u32 BLOCK_PIXELS = SCREEN_BLOCK_TILES * TILE_SIZE;

// Indexed by the size field of BGCNT. Only the width is needed here, because BGCNT_TALL tells the
// height.
constexpr u32 text_map_width_table[] = {256, 512, 256, 512};

// The row of a map that pixel row y falls in. The map repeats both ways.
class MapRow {
public:
    MapRow(u32 bgcnt, u32 y)
        : blocks_across(text_map_width_table[get_field(bgcnt, BGCNT_SIZE)] / BLOCK_PIXELS)
    {
        // Blocks are stored row by row, so the lower half starts after one block in a narrow map
        // and after two in a wide one. With y = 300 in a tall map, block_row is 1 and the tile row
        // is 300 % 256 / 8 = 5.
        const u32 block_row = bgcnt & BGCNT_TALL ? y / BLOCK_PIXELS % 2 : 0;
        entries = vram_area + screen_base(bgcnt) + block_row * blocks_across * SCREEN_BLOCK_BYTES +
                  y % BLOCK_PIXELS / TILE_SIZE * MAP_ROW_BYTES;
    }

    u32 entry(u32 column) const
    {
        // The mask needs blocks_across to be a power of two; it is 1 or 2. Column 70 of a wide map
        // gives 70 / 32 = 2, which wraps to block 0, entry 6.
        const u32 block = (column / SCREEN_BLOCK_TILES) & (blocks_across - 1);
        return halfword_at(entries + block * SCREEN_BLOCK_BYTES +
                           column % SCREEN_BLOCK_TILES * MAP_ENTRY_BYTES);
    }

private:
    u32 blocks_across;
    // The row's first entry in its left-most block. The same row of the next block lies
    // SCREEN_BLOCK_BYTES further on.
    const u8* entries;
};

template <unsigned depth>
[[gnu::always_inline]] inline TileRow<depth> fetch_map_tile(u32 entry, u32 tiles, u32 y, u32 flags)
{
    // Either 0 or 7, so the exclusive or below turns row 2 into row 5 when flipped.
    const u32 row_flip = get_field(entry, MAP_VFLIP) * (TILE_SIZE - 1);
    const u32 row = (y % TILE_SIZE) ^ row_flip;
    const u32 offset = tiles + get_field(entry, MAP_TILE) * TILE_BYTES<depth> + row * TILE_ROW_BYTES<depth>;
    // Only 256-colour tiles can reach past the end of video memory. They are transparent there.
    if (depth == 8 && offset >= VRAM_SIZE)
        return {};
    // A 256-colour texel selects from the whole palette by itself, so the entry's bank bits are
    // ignored.
    const u32 bank = depth == 4 ? get_field(entry, MAP_BANK) : 0;
    return fetch_tile_row<depth>(vram_area + offset, entry & MAP_HFLIP, flags + bank * BANK_COLOURS);
}

template <class Form, Role role>
void draw_text_background(unsigned bg, unsigned start, unsigned end, typename Form::Pixel* line)
{
    const u32 bgcnt = io16(reg_bgcnt(bg));
    // Not wrapped here: MapRow wraps both x and y. Adding `start` keeps a span that begins
    // mid-line aligned with its neighbours.
    const u32 x = io16(REG_BG0HOFS + bg * BG_SCROLL_REG_STRIDE) + start;
    const u32 y = io16(REG_BG0VOFS + bg * BG_SCROLL_REG_STRIDE) + io16(REG_VCOUNT);
    const MapRow map(bgcnt, y);
    const u32 tiles = character_base(bgcnt);
    const u32 flags = Form::flags(LAYER_BG0 << bg);
    const PixelWriter<Form, role> writer{line};

    if (bgcnt & BGCNT_256_COLOURS) {
        draw_tile_strip(writer, start, end, x,
                        [=](u32 column) { return fetch_map_tile<8>(map.entry(column), tiles, y, flags); });
    } else {
        draw_tile_strip(writer, start, end, x,
                        [=](u32 column) { return fetch_map_tile<4>(map.entry(column), tiles, y, flags); });
    }
}

constexpr auto bg_text_colour_base = draw_text_background<ColourForm, Role::Base>;
constexpr auto bg_text_colour_over = draw_text_background<ColourForm, Role::Over>;
constexpr auto bg_text_index_base = draw_text_background<IndexForm, Role::Base>;
constexpr auto bg_text_index_over = draw_text_background<IndexForm, Role::Over>;
constexpr auto bg_text_top_base = draw_text_background<TopForm, Role::Base>;
constexpr auto bg_text_top_over = draw_text_background<TopForm, Role::Over>;
constexpr auto bg_text_pair_base =
    draw_pair_background<draw_text_background<PairForm, Role::Base>, bg_text_top_base>;
constexpr auto bg_text_pair_over =
    draw_pair_background<draw_text_background<PairForm, Role::Over>, bg_text_top_over>;

} // namespace

// Base comes before Over in each pair. Both have the same signature, so a swap would still
// compile.
const BackgroundRenderers text_renderers = {
    .colour = {bg_text_colour_base, bg_text_colour_over},
    .pair = {bg_text_pair_base, bg_text_pair_over},
    .index = {bg_text_index_base, bg_text_index_over},
    .top = {bg_text_top_base, bg_text_top_over},
};
