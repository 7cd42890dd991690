// Sprite attribute memory, decoded and sorted by line. It changes about once a frame and is needed on every
// line, so this work is done only when `sprite_lists_dirty` asks for it.
#pragma once

#include "video/registers.h"

struct Sprite {
    s32 x, y;                  // the top left corner of its box on the screen
    s32 box_width, box_height; // twice the image's size for a double-size sprite
    s32 width, height;
    u32 tiles;       // where its image starts in sprite tile memory
    u32 first_index; // the palette index that texel value 0 would have
    u8 mode;
    u8 priority;
    bool has_256_colours;
    bool affine;
    bool hflip, vflip;  // unless affine
    s16 pa, pb, pc, pd; // if affine
};

// Lists 0 to 3 hold the visible sprites of each priority.
constexpr unsigned OBJ_WINDOW_LIST = PRIORITY_COUNT;
constexpr unsigned SPRITE_LIST_COUNT = OBJ_WINDOW_LIST + 1;

// Valid for the sprites that are in a list.
extern Sprite decoded_sprites[SPRITE_COUNT];

// The numbers of the sprites that cover each line, in drawing order: the lowest comes last and ends on top.
extern u8 sprite_line_lists[SPRITE_LIST_COUNT][SCREEN_HEIGHT][SPRITE_COUNT];
extern u32 sprite_line_counts[SPRITE_LIST_COUNT][SCREEN_HEIGHT];
extern u32 semi_sprite_counts[SCREEN_HEIGHT];

void sprite_lists_rebuild(u32 display_mode);
