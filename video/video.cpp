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
constexpr u32 mode_layer_masks[] = {
    LAYER_SPRITES | LAYER_BG0 | LAYER_BG1 | LAYER_BG2 | LAYER_BG3,
    LAYER_SPRITES | LAYER_BG0 | LAYER_BG1 | LAYER_BG2,
    LAYER_SPRITES | LAYER_BG2 | LAYER_BG3,
    LAYER_SPRITES | LAYER_BG2,
    LAYER_SPRITES | LAYER_BG2,
    LAYER_SPRITES | LAYER_BG2,
    LAYER_SPRITES,
    0,
};

void draw_row(u16* row, u32 dispcnt)
{
    const bool tiled = get_field(dispcnt, DISPCNT_MODE) < FIRST_BITMAP_MODE;
    if (dispcnt & DISPCNT_FORCED_BLANK)
        span_fill_colour(WHITE, row, 0, SCREEN_WIDTH);
    else if (dispcnt & (DISPCNT_WIN0 | DISPCNT_WIN1 | DISPCNT_OBJ_WINDOW))
        (tiled ? windows_line_tiled : windows_line_bitmap)(row, dispcnt);
    else
        (tiled ? compose_line_tiled : compose_line_bitmap)(row, dispcnt);
}

// The sum is unsigned so that it wraps: a save state can hold any reference point.
void step_reference_point(s32& point, u32 step_reg)
{
    point = s32(u32(point) + s16(io16(step_reg)));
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

    step_reference_point(affine_ref_x[0], REG_BG2PB);
    step_reference_point(affine_ref_y[0], REG_BG2PD);
    step_reference_point(affine_ref_x[1], REG_BG3PB);
    step_reference_point(affine_ref_y[1], REG_BG3PD);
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
