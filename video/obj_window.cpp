/*
 * Composes the columns of each OBJ window sprite a second time, under the window's own control,
 * and copies the result into the finished row where the sprite is opaque.
 */
#include "video/obj_window.h"

#include "video/compositor.h"
#include "video/sprite_walk.h"

namespace {

// Uses a sprite as a stencil: its opaque texels take the pixels of another line.
struct StencilWriter {
    static constexpr bool LAYS_BACKDROP = false;

    u16* line;
    const u16* inside;

    u32 transparent(unsigned x) const { return line[x]; }
    // The entry is ignored: only whether the texel is opaque matters, not its colour.
    u32 opaque(unsigned x, u32) const { return inside[x]; }
};

template <TileMapping mapping>
void draw_obj_window(unsigned list, unsigned start, unsigned end, u16* row)
{
    u16 inside[SCREEN_WIDTH];
    for_each_sprite(list, start, end, [&](const Sprite& sprite, ColumnRun run) {
        // Needs a buffer of its own, because the row must keep its pixels under the transparent
        // texels. Only the columns of the run are filled, and draw_sprite is given that same run.
        compose_span(run.start, run.end, inside, get_field(io16(REG_WINOUT), WINOUT_OBJ_WINDOW),
                     io16(REG_DISPCNT));
        draw_sprite(StencilWriter{row, inside}, sprite, mapping, run, 0);
    });
}

constexpr auto objwin_1d = draw_obj_window<TileMapping::OneDimensional>;
constexpr auto objwin_2d = draw_obj_window<TileMapping::TwoDimensional>;

} // namespace

const SpriteRenderers<u16> obj_window_renderers = {objwin_1d, objwin_2d};
