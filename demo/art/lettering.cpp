// The font, the score's large digits and the title's logo.
#include "demo/art/art.h"
#include "demo/art/canvas.h"

namespace {

constexpr Ramp FACE{1, 14}; // from the top down
// Kept out of the face's ramp, since underlay() passes over pixels that already have its ink.
// Otherwise the edge would go on growing from itself.
constexpr u8 EDGE = 15;

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
constexpr int GLYPHS_PER_ROW = 14;

// In the order of FONT_CHARACTERS.
constexpr std::string_view GLYPHS[] = {
    ".###. ..#.. .###. ####. #...# ##### .###. ##### .###. .###. .###. ####. .#### ####.",
    "#...# .##.. #...# ....# #...# #.... #.... ....# #...# #...# #...# #...# #.... #...#",
    "#...# ..#.. ....# ....# #...# ####. #.... ...#. #...# #...# #...# #...# #.... #...#",
    "#...# ..#.. ..##. .###. ##### ....# ####. ..#.. .###. .#### ##### ####. #.... #...#",
    "#...# ..#.. .#... ....# ....# ....# #...# ..#.. #...# ....# #...# #...# #.... #...#",
    "#...# ..#.. #.... ....# ....# #...# #...# ..#.. #...# ....# #...# #...# #.... #...#",
    ".###. .###. ##### ####. ....# .###. .###. ..#.. .###. .###. #...# ####. .#### ####.",

    "##### ##### .#### #...# .###. ....# #...# #.... #...# #...# .###. ####. .###. ####.",
    "#.... #.... #.... #...# ..#.. ....# #..#. #.... ##.## ##..# #...# #...# #...# #...#",
    "#.... #.... #.... #...# ..#.. ....# #.#.. #.... #.#.# #.#.# #...# #...# #...# #...#",
    "####. ####. #..## ##### ..#.. ....# ##... #.... #.#.# #..## #...# ####. #...# ####.",
    "#.... #.... #...# #...# ..#.. ....# #.#.. #.... #...# #...# #...# #.... #.#.# #..#.",
    "#.... #.... #...# #...# ..#.. #...# #..#. #.... #...# #...# #...# #.... #..#. #...#",
    "##### #.... .#### #...# .###. .###. #...# ##### #...# #...# .###. #.... .##.# #...#",

    ".#### ##### #...# #...# #...# #...# #...# ##### ..... ..#.. ..... ..... ..#.. .....",
    "#.... ..#.. #...# #...# #...# #...# #...# ....# ..#.. ..#.. .###. ..... ..#.. .....",
    "#.... ..#.. #...# #...# #...# .#.#. .#.#. ...#. ..#.. ..#.. ##### ..... .###. ..#..",
    ".###. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#.. ##### ..#.. ##### ..#.. ##### .###.",
    "....# ..#.. #...# .#.#. #.#.# .#.#. ..#.. .#... ..#.. ..#.. ##### ..... .###. ..#..",
    "....# ..#.. #...# .#.#. ##.## #...# ..#.. #.... ..#.. ..... .###. ..... ..#.. .....",
    "####. ..#.. .###. ..#.. #...# #...# ..#.. ##### ..... ..#.. ..... ..... ..#.. .....",
};

// Finds the glyph's block of rows, then its column, where the extra 1 is the space between glyphs.
// F is glyph 15, so it starts at row 7 and column 6. x and y must stay within the glyph.
constexpr bool glyph_covers(int glyph, int x, int y)
{
    return GLYPHS[glyph / GLYPHS_PER_ROW * GLYPH_HEIGHT + y]
                 [glyph % GLYPHS_PER_ROW * (GLYPH_WIDTH + 1) + x] == '#';
}

// The first `count` glyphs, one below the other, each in a square of `scale` tiles each way.
template <int count, int scale>
constexpr auto paint_glyphs()
{
    // The canvas is one cell wide, so the tiles of a glyph come out together: glyph n starts at
    // tile n * scale * scale.
    constexpr int CELL = scale * TILE_SIZE;
    constexpr int HEIGHT = scale * GLYPH_HEIGHT;
    Canvas<CELL, count * CELL> canvas;
    // Dividing by the scale repeats each dot of the glyph as a square. The factor of 0.7 keeps the
    // face to the lighter end of the ramp: at scale 1 the lowest row gets ink 9.
    for (int glyph = 0; glyph < count; glyph++)
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < scale * GLYPH_WIDTH; x++)
                if (glyph_covers(glyph, x / scale, y / scale))
                    canvas.put(x, glyph * CELL + y, FACE.at(0.7 * y / HEIGHT));
    // The shadow needs one pixel to the right and one below. Glyphs fill 5 by 7 of every 8 pixels,
    // so it never reaches the next cell.
    canvas.underlay(EDGE, {{1, 0}, {0, 1}, {1, 1}});
    return canvas.tiles();
}

using Logo = Canvas<LOGO_WIDTH, 32>;

constexpr double LOGO_TOP = 5;
constexpr double LOGO_HEIGHT = 20;

// A letter of the logo is a few lines through points of a grid 8 wide and 8 tall. Each pair of digits is a
// point, x then y, and a space lifts the pen.
constexpr std::string_view LOGO_LETTERS[] = {
    "0008 802404 2488",        // K
    "80000888 0464",           // E
    "802001021474858768 6808", // S
    "0080 4048",               // T
    "08006081837404 4488",     // R
    "80000888 0464",           // E
    "000888",                  // L
};

constexpr void paint_letter(Logo& canvas, double left, std::string_view lines)
{
    constexpr double WIDTH = 15, SLANT = 6, PEN = 2.3;
    // `i` is the index of a point's first digit. The top of the grid is pushed 6 pixels to the
    // right and the bottom not at all, which makes the letters lean.
    const auto point_at = [&](u32 i) {
        const double x = (lines[i] - '0') / 8.0, y = (lines[i + 1] - '0') / 8.0;
        return Point{left + x * WIDTH + (1 - y) * SLANT, LOGO_TOP + y * LOGO_HEIGHT};
    };
    // Each turn joins a point to the next one. Before a space, the extra step starts afresh after
    // it: in "0080 4048", i goes from 0 to 2, then to 5, so no line joins 80 to 40.
    for (u32 i = 0; i + 2 < lines.size(); i += 2) {
        if (lines[i + 2] == ' ')
            i++;
        else
            canvas.stroke(point_at(i), point_at(i + 2), PEN, PEN, FACE.first);
    }
}

constexpr auto paint_logo()
{
    Logo canvas;
    // Seven letters, 24 pixels apart, put the last at 158. With its width and slant it ends near
    // 181, inside the 192 of the logo.
    double left = 14;
    for (std::string_view letter : LOGO_LETTERS) {
        paint_letter(canvas, left, letter);
        left += 24;
    }
    // The strokes were all in one ink; this shades them by height. A pixel with nothing above it
    // takes the lightest ink, which lights the upper edges. Repainting on the spot does not upset
    // that test, as no painted pixel becomes 0.
    canvas.repaint([&](u8, int x, int y) {
        return canvas.at(x, y - 1) ? FACE.at((y - LOGO_TOP + 3) / (LOGO_HEIGHT + 5)) : FACE.first;
    });
    // After the shading, which would otherwise recolour the edge too. The offsets of 2 make it
    // thicker below and to the right.
    canvas.underlay(EDGE, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}});
    // Three strips, each a sprite of 64 by 32.
    return canvas.tiles(64);
}

// A character that the font lacks gives 0, the same as the digit 0, so callers must deal with
// spaces themselves.
constexpr auto GLYPH_OF_CHARACTER = [] {
    std::array<u8, 128> glyphs{};
    for (u32 glyph = 0; glyph < FONT_CHARACTERS.size(); glyph++)
        glyphs[FONT_CHARACTERS[glyph]] = glyph;
    return glyphs;
}();

} // namespace

// The character must be plain ASCII, as the table has 128 entries and the index is not checked.
u32 glyph_of(char character)
{
    return GLYPH_OF_CHARACTER[character];
}

constexpr Packed FONT_TILES = PACKED<paint_glyphs<FONT_CHARACTERS.size(), 1>>.bytes;
// The digits come first in FONT_CHARACTERS, so the first ten glyphs are all that is needed.
constexpr Packed LARGE_DIGIT_TILES = PACKED<paint_glyphs<10, 2>>.bytes;
constexpr Packed LOGO_TILES = PACKED<paint_logo>.bytes;

// Both banks give inks 1 to 14 to the face and 15 to the edge, so the same tiles can be shown in
// either.
constexpr Bank GOLD_COLOURS =
    gradient<BANK_COLOURS>({{1, 0xF8F8E0}, {5, 0xF8E070}, {10, 0xF8A030}, {14, 0xD85028}, {EDGE, 0x281038}});
constexpr Bank WHITE_COLOURS = gradient<BANK_COLOURS>({{1, 0xF8F8F8}, {14, 0xC8D0F0}, {EDGE, 0x181030}});
