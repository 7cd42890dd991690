// The background renderers: text, rotation/scaling and bitmap.
#pragma once

#include "video/line.h"

template <class Pixel>
struct RoleRenderers {
    LayerRenderer<Pixel> base; // for the back-most layer: lays the backdrop where it is transparent
    LayerRenderer<Pixel> over; // for the later ones
};

// One kind of background, in every form and role.
struct BackgroundRenderers {
    RoleRenderers<u16> colour;
    RoleRenderers<u32> pair;
    RoleRenderers<u16> index;
    RoleRenderers<u32> top;
};

extern const BackgroundRenderers text_renderers;
extern const BackgroundRenderers affine_renderers;

// The kind of each background in each tiled mode.
constexpr const BackgroundRenderers* bg_line_table[FIRST_BITMAP_MODE][BG_COUNT] = {
    {&text_renderers, &text_renderers, &text_renderers, &text_renderers},
    {&text_renderers, &text_renderers, &affine_renderers, &text_renderers},
    {&text_renderers, &text_renderers, &affine_renderers, &affine_renderers},
};

// BG2 as a bitmap. Every pixel of it is opaque; columns outside it are left as they are.
void bg_bitmap_mode3(unsigned start, unsigned end, u16* colour_line);
void bg_bitmap_mode4(unsigned start, unsigned end, u16* colour_line);
void bg_bitmap_mode5(unsigned start, unsigned end, u16* colour_line);

using BitmapRenderer = void (*)(unsigned start, unsigned end, u16* colour_line);
constexpr BitmapRenderer bitmap_line_table[] = {bg_bitmap_mode3, bg_bitmap_mode4, bg_bitmap_mode5};

// Only a first target is ever blended with what it covers, so any other background is drawn in the top form.
template <LayerRenderer<u32> pair, LayerRenderer<u32> top>
void draw_pair_background(unsigned bg, unsigned start, unsigned end, u32* pair_line)
{
    (is_first_target(LAYER_BG0 << bg) ? pair : top)(bg, start, end, pair_line);
}

inline u32 character_base(u32 bgcnt)
{
    return get_field(bgcnt, BGCNT_CHARACTER_BLOCK) * CHARACTER_BLOCK_BYTES;
}

inline u32 screen_base(u32 bgcnt)
{
    return get_field(bgcnt, BGCNT_SCREEN_BLOCK) * SCREEN_BLOCK_BYTES;
}
