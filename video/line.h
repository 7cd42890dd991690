// The three formats in which the layers of a line are combined. Each line takes the cheapest format that can
// express its colour effect:
//
//   colour line  u16  finished RGB565 colours, drawn straight into the frame row
//   index line   u16  entries, in the frame row; a brightness pass turns them into colours in place
//   pair line    u32  the top entry in the low half and the entry it covers, or 0, in the high half; an alpha
//                     pass turns them into colours in the frame row
//
// An entry is a palette index, with flags for the part that its layer plays in the colour effect. Element x
// of a line is screen column x, and whatever draws a span writes the columns from `start` up to `end`.
//
// The bitmaps of modes 3 and 5 hold colours, for which an entry has no room: such an entry is marked as a
// direct colour, and the colour is kept in `direct_colours` under its column. Only BG2 has direct colours, so
// a column never needs more than one.
#pragma once

#include "core/memory.h"
#include "video/registers.h"

constexpr u32 px_palette_index = 0x1FF;
constexpr u32 px_sprite = FIRST_SPRITE_COLOUR;
constexpr u32 px_first_target = 0x200;
constexpr u32 px_second_target = 0x400;
constexpr u32 px_direct_colour = 0x800;
// A first target that is brightened or darkened but never blended: an ordinary sprite on a line that is
// built for semi-transparent sprites without the alpha effect.
constexpr u32 px_fade_target = 0x1000;

constexpr u32 PAIR_TOP = 0x0000FFFF;
constexpr u32 PAIR_BENEATH_SHIFT = 16;
constexpr u32 PAIR_BENEATH = PAIR_TOP << PAIR_BENEATH_SHIFT;

constexpr u32 BACKDROP_INDEX = 0;

extern u16 direct_colours[SCREEN_WIDTH];

// Draws a span of a layer: a background by its number, or sprites by their list.
template <class Pixel>
using LayerRenderer = void (*)(unsigned layer, unsigned start, unsigned end, Pixel* line);

// The flags of the entries of a layer, given by its LAYER_ bit.
inline u32 target_flags(u32 layer)
{
    const u32 bldcnt = io16(REG_BLDCNT);
    return (get_field(bldcnt, BLDCNT_FIRST_TARGETS) & layer ? px_first_target : 0) |
           (get_field(bldcnt, BLDCNT_SECOND_TARGETS) & layer ? px_second_target : 0);
}

inline bool is_first_target(u32 layer)
{
    return target_flags(layer) & px_first_target;
}

inline u32 backdrop_entry()
{
    return BACKDROP_INDEX | target_flags(LAYER_BACKDROP);
}

inline void span_fill_colour(u32 value, u16* line, unsigned start, unsigned end)
{
    for (unsigned x = start; x < end; x++)
        line[x] = u16(value);
}

inline void span_fill_palette(u32 index, u16* colour_line, unsigned start, unsigned end)
{
    span_fill_colour(palette_rgb565[index], colour_line, start, end);
}

inline void pair_span_fill(u32 entry, u32* pair_line, unsigned start, unsigned end)
{
    for (unsigned x = start; x < end; x++)
        pair_line[x] = entry & PAIR_TOP;
}
