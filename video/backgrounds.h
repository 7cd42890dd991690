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
extern const BackgroundRenderers mode3_bitmap_renderers;
extern const BackgroundRenderers mode4_bitmap_renderers;
extern const BackgroundRenderers mode5_bitmap_renderers;

// The kind of each background in each mode, where the mode has it.
constexpr const BackgroundRenderers* bg_line_table[DISPLAY_MODES][BG_COUNT] = {
    {&text_renderers, &text_renderers, &text_renderers, &text_renderers},
    {&text_renderers, &text_renderers, &affine_renderers, nullptr},
    {nullptr, nullptr, &affine_renderers, &affine_renderers},
    {nullptr, nullptr, &mode3_bitmap_renderers, nullptr},
    {nullptr, nullptr, &mode4_bitmap_renderers, nullptr},
    {nullptr, nullptr, &mode5_bitmap_renderers, nullptr},
    {},
    {},
};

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
