// The sprites of the next frame. They are listed from front to back, and what does not fit is left out.
#pragma once

#include "demo/geometry.h"
#include "demo/landscape.h"
#include "demo/palette.h"

// A sprite's shape and size, as its first two attributes have them.
struct Shape {
    u16 attr0, attr1;
    s32 width, height;

    constexpr u32 tiles() const { return width * height / (TILE_SIZE * TILE_SIZE); }
};

// 8 << size pixels square.
constexpr Shape square_shape(u32 size)
{
    return {0, u16(make_field(ATTR1_SIZE, size)), 8 << size, 8 << size};
}

constexpr Shape SHAPE_8 = square_shape(0);
constexpr Shape SHAPE_16 = square_shape(1);
constexpr Shape SHAPE_64 = square_shape(3);
constexpr Shape SHAPE_32_BY_8 = {make_field(ATTR0_SHAPE, SHAPE_WIDE), SHAPE_16.attr1, 32, 8};
constexpr Shape SHAPE_64_BY_32 = {make_field(ATTR0_SHAPE, SHAPE_WIDE), SHAPE_64.attr1, 64, 32};

struct Look {
    Shape shape;
    u32 tile;
    u32 bank;
    Priority priority;
    u32 mode = SPRITE_NORMAL;
};

// Set aside room in sprite tile memory, and return the number of its first tile.
u32 sprite_tiles_reserve(u32 bytes);
u32 sprite_tiles_load(Packed tiles);
void* sprite_tile_address(u32 tile);

void sprite_add(const Look& look, Pixel top_left);

// Draws the sprite `width` pixels wide, up to twice its own width, and turned clockwise.
void sprite_add_transformed(const Look& look, Pixel centre, s32 width, Angle angle = 0);

// In the vertical blank. The list is then empty again.
void sprites_show();
