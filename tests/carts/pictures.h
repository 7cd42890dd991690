// What the picture cartridges show, for the tests that look at them. Each draws a scene as games draw it,
// with something that they rely on the console to show.
#pragma once

#include "core/hardware.h"

// In the console's colours.
constexpr u16 PICTURE_RED = 0x001F;
constexpr u16 PICTURE_GREEN = 0x03E0;
constexpr u16 PICTURE_BLUE = 0x7C00;
constexpr u16 PICTURE_WHITE = 0x7FFF;

// playfield: a mode 4 playfield in front, at priority 0, which is index 0 but for a wall of index 1 from
// WALL_X on; behind it, at priority 1, a red ship of one 64 by 64 sprite. The backdrop is blue, the wall
// green.
constexpr int WALL_X = 120;
constexpr int SHIP_X = 88;
constexpr int SHIP_Y = 48;
constexpr int SHIP_SIZE = 64;

// bitmap_fade: a white mode 3 picture that fades to black, one sixteenth a frame.
constexpr u32 FADE_FRAMES = 16;

// hologram: a red semi-transparent sprite over the blue backdrop, of 32 by 32, while the alpha effect blends
// BG0 over the backdrop, half and half. BG0 is a green floor below FLOOR_LINE.
constexpr int HOLOGRAM_X = 104;
constexpr int HOLOGRAM_Y = 48;
constexpr int HOLOGRAM_SIZE = 32;
constexpr int FLOOR_LINE = 128;

// bitmap_panel: a green scene of BG2 as a text layer in mode 0, and from PANEL_LINE down, a panel of mode 3
// that shows the bitmap from its first row, whose pixel (x, y) has the colour panel_colour(x, y).
constexpr int PANEL_LINE = 80;

constexpr u16 panel_colour(int x, int y)
{
    return u16((x & 31) | (y & 31) << 5 | (y >> 5) << 10);
}
