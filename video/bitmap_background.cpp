// The bitmap of modes 3, 4 and 5, which is BG2 and can be rotated and scaled like it.
#include "video/backgrounds.h"

#include "video/affine_walk.h"

namespace {

constexpr unsigned BITMAP_BG = 2;
constexpr u32 MODE5_WIDTH = 160;
constexpr u32 MODE5_HEIGHT = 128;

u16 direct_colour(const u8* bitmap, u32 pixel)
{
    return colour_to_rgb565(halfword_at(bitmap + pixel * 2));
}

u16 indexed_colour(const u8* bitmap, u32 pixel)
{
    return palette_rgb565[bitmap[pixel]];
}

const u8* shown_page()
{
    return vram_area + (io16(REG_DISPCNT) & DISPCNT_SECOND_PAGE ? SECOND_PAGE_OFFSET : 0);
}

template <u32 width, u32 height, auto colour_of>
void draw_bitmap(const u8* bitmap, unsigned start, unsigned end, u16* colour_line)
{
    const AffineWalk walk = background_walk(BITMAP_BG);
    const ColumnRun run = walk.run_inside(width, height, start, end);

    if (walk.pa == AFFINE_ONE && walk.pc == 0) {
        u32 pixel = walk.v(run.start) * width + walk.u(run.start);
        for (unsigned x = run.start; x < run.end; x++)
            colour_line[x] = colour_of(bitmap, pixel++);
    } else {
        walk.for_each_texel(
            run, [=](unsigned x, u32 u, u32 v) { colour_line[x] = colour_of(bitmap, v * width + u); });
    }
}

} // namespace

void bg_bitmap_mode3(unsigned start, unsigned end, u16* colour_line)
{
    draw_bitmap<SCREEN_WIDTH, SCREEN_HEIGHT, direct_colour>(vram_area, start, end, colour_line);
}

void bg_bitmap_mode4(unsigned start, unsigned end, u16* colour_line)
{
    draw_bitmap<SCREEN_WIDTH, SCREEN_HEIGHT, indexed_colour>(shown_page(), start, end, colour_line);
}

void bg_bitmap_mode5(unsigned start, unsigned end, u16* colour_line)
{
    draw_bitmap<MODE5_WIDTH, MODE5_HEIGHT, direct_colour>(shown_page(), start, end, colour_line);
}
