// The bitmap of modes 3, 4 and 5, which is BG2 and can be rotated and scaled like it.
#include "video/backgrounds.h"

#include "video/affine_walk.h"
#include "video/pixel_writer.h"

// Holds one colour per screen column, meaningful only where the line's entry in that column
// carries px_direct_colour. Nothing here clears it, so other columns may keep colours of earlier
// lines.
u16 direct_colours[SCREEN_WIDTH];

namespace {

// A direct colour is always opaque. A colour line takes it as it is; an entry can only say where it is kept.
template <Role role>
[[gnu::always_inline]] inline void draw_direct_colour(PixelWriter<ColourForm, role> writer, unsigned x, u32,
                                                      u16 colour)
{
    writer.line[x] = colour;
}

// Serves the index, pair and top forms; for a colour line, overload resolution prefers the version
// above as the more specialised one.
template <class Form, Role role>
[[gnu::always_inline]] inline void draw_direct_colour(PixelWriter<Form, role> writer, unsigned x, u32 flags,
                                                      u16 colour)
{
    // A layer drawn later may replace the entry or push it into the beneath half of a pair. The
    // colour stays under the same column, so a pass can still find it.
    direct_colours[x] = colour;
    writer.line[x] = writer.opaque(x, px_direct_colour | flags);
}

struct DirectColours {
    static constexpr u32 PIXEL_BYTES = 2;

    template <class Writer>
    static void draw(Writer writer, unsigned x, u32 flags, const u8* pixel)
    {
        draw_direct_colour(writer, x, flags, colour_to_rgb565(halfword_at(pixel)));
    }
};

// Palette indices of the backgrounds' palette, of which index 0 is transparent, as in a tile.
struct PaletteIndices {
    static constexpr u32 PIXEL_BYTES = 1;

    template <class Writer>
    static void draw(Writer writer, unsigned x, u32 flags, const u8* pixel)
    {
        // The flags double as the first entry. They start at bit 9 and an index has at most 8
        // bits, so the addition in draw_texel cannot disturb them: 0x200 + 0x1F gives 0x21F.
        draw_texel(writer, x, flags, *pixel);
    }
};

// Modes 4 and 5 show one of two pages; mode 3 has room for one only.
const u8* shown_page()
{
    // DISPCNT is read again for each span drawn, so a page flip shows from the next span on.
    return vram_area + (io16(REG_DISPCNT) & DISPCNT_SECOND_PAGE ? SECOND_PAGE_OFFSET : 0);
}

const u8* first_page()
{
    // Ignores the page bit: 240 x 160 halfwords take 76800 bytes, which runs past the 40 KB offset
    // of the second page.
    return vram_area;
}

// The page function is a template argument, so each layout gets a renderer with its size, pixel
// kind and page fixed at compile time.
template <class PixelKind, u32 width, u32 height, auto page>
struct Bitmap {
    using Pixels = PixelKind;
    static constexpr u32 WIDTH = width;
    static constexpr u32 HEIGHT = height;
    static const u8* pixels() { return page(); }
};

using Mode3Bitmap = Bitmap<DirectColours, SCREEN_WIDTH, SCREEN_HEIGHT, first_page>;
using Mode4Bitmap = Bitmap<PaletteIndices, SCREEN_WIDTH, SCREEN_HEIGHT, shown_page>;
using Mode5Bitmap = Bitmap<DirectColours, 160, 128, shown_page>;

// Columns outside the bitmap count as transparent, so a base layer shows the backdrop there and an
// upper layer leaves them alone. If the run is empty, the two transparent parts cover the whole
// span.
template <class Layout, class Form, Role role>
void draw_bitmap_background(unsigned bg, unsigned start, unsigned end, typename Form::Pixel* line)
{
    using Pixels = typename Layout::Pixels;
    const u8* bitmap = Layout::pixels();
    const u32 flags = Form::flags(LAYER_BG0 << bg);
    const PixelWriter<Form, role> writer{line};
    const auto draw = [=](unsigned x, u32 pixel) {
        // No bounds are checked here, so the pixel number must come from a column inside the run.
        // In mode 5, u = 3 and v = 2 give pixel 2 * 160 + 3 = 323, at byte 646.
        Pixels::draw(writer, x, flags, bitmap + pixel * Pixels::PIXEL_BYTES);
    };

    const AffineWalk walk = background_walk(bg);
    const ColumnRun run = walk.run_inside(Layout::WIDTH, Layout::HEIGHT, start, end);

    draw_transparent(writer, start, run.start);
    // With a step of exactly one pixel along u and none along v, the run reads neighbouring pixels
    // of one bitmap row, so a counter replaces the position arithmetic for each column.
    if (walk.pa == AFFINE_ONE && walk.pc == 0) {
        u32 pixel = walk.v(run.start) * Layout::WIDTH + walk.u(run.start);
        for (unsigned x = run.start; x < run.end; x++)
            draw(x, pixel++);
    } else {
        walk.for_each_texel(run, [=](unsigned x, u32 u, u32 v) { draw(x, v * Layout::WIDTH + u); });
    }
    draw_transparent(writer, run.end, end);
}

// Within each format the base renderer comes before the over renderer. The pair format takes two
// renderers for each role, one that keeps the covered entry and one that drops it.
template <class Layout>
constexpr BackgroundRenderers bitmap_renderers = {
    .colour = {draw_bitmap_background<Layout, ColourForm, Role::Base>,
               draw_bitmap_background<Layout, ColourForm, Role::Over>},
    .pair = {draw_pair_background<draw_bitmap_background<Layout, PairForm, Role::Base>,
                                  draw_bitmap_background<Layout, TopForm, Role::Base>>,
             draw_pair_background<draw_bitmap_background<Layout, PairForm, Role::Over>,
                                  draw_bitmap_background<Layout, TopForm, Role::Over>>},
    .index = {draw_bitmap_background<Layout, IndexForm, Role::Base>,
              draw_bitmap_background<Layout, IndexForm, Role::Over>},
    .top = {draw_bitmap_background<Layout, TopForm, Role::Base>,
            draw_bitmap_background<Layout, TopForm, Role::Over>},
};

} // namespace

const BackgroundRenderers mode3_bitmap_renderers = bitmap_renderers<Mode3Bitmap>;
const BackgroundRenderers mode4_bitmap_renderers = bitmap_renderers<Mode4Bitmap>;
const BackgroundRenderers mode5_bitmap_renderers = bitmap_renderers<Mode5Bitmap>;
