#include "video/video.h"

#include "core/host.h"
#include "core/state_fields.h"
#include "core/timing.h"
#include "video/compositor.h"
#include "video/layer_stack.h"
#include "video/line.h"
#include "video/sprite_lists.h"
#include "video/windows.h"

u16 frame_buffer[SCREEN_WIDTH * SCREEN_HEIGHT];
s32 affine_ref_x[2];
s32 affine_ref_y[2];
u32 sprite_lists_dirty = 1;

namespace {

constexpr u16 WHITE = 0xFFFF;

// The layers that each display mode has.
constexpr u32 mode_layer_masks[DISPLAY_MODES] = {
    LAYER_SPRITES | LAYER_BG0 | LAYER_BG1 | LAYER_BG2 | LAYER_BG3,
    LAYER_SPRITES | LAYER_BG0 | LAYER_BG1 | LAYER_BG2,
    LAYER_SPRITES | LAYER_BG2 | LAYER_BG3,
    LAYER_SPRITES | LAYER_BG2,
    LAYER_SPRITES | LAYER_BG2,
    LAYER_SPRITES | LAYER_BG2,
    LAYER_SPRITES,
    0,
};

// The backgrounds that each mode rotates and scales, as bitmaps or maps. Only their reference points move
// on to the next line: a game may show a bitmap from row 0 after lines in a tiled mode.
constexpr u32 mode_affine_masks[DISPLAY_MODES] = {
    0, LAYER_BG2, LAYER_BG2 | LAYER_BG3, LAYER_BG2, LAYER_BG2, LAYER_BG2, 0, 0,
};

void draw_row(u16* row, u32 dispcnt)
{
    if (dispcnt & DISPCNT_FORCED_BLANK)
        span_fill_colour(WHITE, row, 0, SCREEN_WIDTH);
    else if (dispcnt & (DISPCNT_WIN0 | DISPCNT_WIN1 | DISPCNT_OBJ_WINDOW))
        windows_line(row, dispcnt);
    else
        compose_line(row, dispcnt);
}

// The sums are unsigned so that they wrap: a save state can hold any reference point.
void step_reference_points(unsigned bg)
{
    const unsigned index = bg - FIRST_AFFINE_BG;
    const u32 regs = index * BG_AFFINE_REG_STRIDE;
    affine_ref_x[index] = s32(u32(affine_ref_x[index]) + s16(io16(REG_BG2PB + regs)));
    affine_ref_y[index] = s32(u32(affine_ref_y[index]) + s16(io16(REG_BG2PD + regs)));
}

} // namespace

void video_render_line()
{
    const u32 dispcnt = io16(REG_DISPCNT);
    const u32 mode = get_field(dispcnt, DISPCNT_MODE);
    if (sprite_lists_dirty) {
        sprite_lists_rebuild(mode);
        sprite_lists_dirty = 0;
    }
    layer_stack_build(mode_layer_masks[mode] & get_field(dispcnt, DISPCNT_LAYERS));
    if (frame_skip_now)
        return;

    draw_row(frame_buffer + io16(REG_VCOUNT) * SCREEN_WIDTH, dispcnt);

    for (unsigned bg = FIRST_AFFINE_BG; bg < BG_COUNT; bg++) {
        if (mode_affine_masks[mode] & layer_of(bg))
            step_reference_points(bg);
    }
}

void video_present_frame()
{
    if (!frame_skip_now)
        BlitFrame(frame_buffer);
}

void affine_state_fields(StateFields& state)
{
    state.field(affine_ref_x);
    state.field(affine_ref_y);
}
