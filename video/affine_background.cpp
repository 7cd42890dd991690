// Rotation/scaling backgrounds: square maps of one-byte tile numbers, with 256-colour tiles.
#include "video/backgrounds.h"

#include "video/affine_walk.h"
#include "video/pixel_writer.h"

namespace {

constexpr u32 SMALLEST_MAP_SHIFT = 4; // 16 tiles each way

// Draws the columns from `start` up to, but not including, `end` of one line. The part that lies
// inside the map is found first, so the loop over its texels needs no test for the edges.
template <class Form, Role role>
void draw_affine_background(unsigned bg, unsigned start, unsigned end, typename Form::Pixel* line)
{
    const u32 bgcnt = io16(reg_bgcnt(bg));
    // A size field of 1 gives a shift of 5, so 32 tiles or 256 pixels each way.
    const u32 map_shift = SMALLEST_MAP_SHIFT + get_field(bgcnt, BGCNT_SIZE);
    const u32 tiles_across = 1 << map_shift;
    const u32 size = tiles_across * TILE_SIZE;
    const u8* map = vram_area + screen_base(bgcnt);
    const u8* tiles = vram_area + character_base(bgcnt);
    const u32 flags = Form::flags(LAYER_BG0 << bg);
    const PixelWriter<Form, role> writer{line};

    const AffineWalk walk = background_walk(bg);
    // A wrapping background covers every column, and the masks below fold its positions back into
    // the map.
    const ColumnRun run =
        bgcnt & BGCNT_WRAP ? ColumnRun{start, end} : walk.run_inside(size, size, start, end);

    // Columns outside the map must be drawn too, because the back-most layer lays the backdrop
    // there.
    draw_transparent(writer, start, run.start);
    walk.for_each_texel(run, [=](unsigned x, u32 u, u32 v) {
        const u32 map_row = (v / TILE_SIZE) & (tiles_across - 1);
        // The mask works because the map is a power of two wide. With 32 tiles, u = 260 is column
        // 32, which folds to 0.
        const u32 map_column = (u / TILE_SIZE) & (tiles_across - 1);
        const u32 tile = map[(map_row << map_shift) + map_column];
        // A tile is 64 bytes, one for each texel: tile 2 at row 3, column 5 is byte (2 * 8 + 3) *
        // 8 + 5 = 157.
        draw_texel(writer, x, flags, tiles[(tile * TILE_SIZE + v % TILE_SIZE) * TILE_SIZE + u % TILE_SIZE]);
    });
    draw_transparent(writer, run.end, end);
}

constexpr auto bg_affine_colour_base = draw_affine_background<ColourForm, Role::Base>;
constexpr auto bg_affine_colour_over = draw_affine_background<ColourForm, Role::Over>;
constexpr auto bg_affine_index_base = draw_affine_background<IndexForm, Role::Base>;
constexpr auto bg_affine_index_over = draw_affine_background<IndexForm, Role::Over>;
constexpr auto bg_affine_top_base = draw_affine_background<TopForm, Role::Base>;
constexpr auto bg_affine_top_over = draw_affine_background<TopForm, Role::Over>;
// A pair line takes the full pair form only for a first target, and otherwise the top form defined
// above.
constexpr auto bg_affine_pair_base =
    draw_pair_background<draw_affine_background<PairForm, Role::Base>, bg_affine_top_base>;
constexpr auto bg_affine_pair_over =
    draw_pair_background<draw_affine_background<PairForm, Role::Over>, bg_affine_top_over>;

} // namespace

const BackgroundRenderers affine_renderers = {
    .colour = {bg_affine_colour_base, bg_affine_colour_over},
    .pair = {bg_affine_pair_base, bg_affine_pair_over},
    .index = {bg_affine_index_base, bg_affine_index_over},
    .top = {bg_affine_top_base, bg_affine_top_over},
};
