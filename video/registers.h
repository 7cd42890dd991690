// The fields of the display registers, map entries and sprite attributes, and the layout of video memory.
// Names only, so guest code includes it too.
#pragma once

#include "core/hardware.h"

// A set of layers, as DISPCNT, the window controls and BLDCNT hold it.
constexpr u32 LAYER_BG0 = 0x01; // background n: shifted left by n
constexpr u32 LAYER_BG1 = 0x02;
constexpr u32 LAYER_BG2 = 0x04;
constexpr u32 LAYER_BG3 = 0x08;
constexpr u32 LAYER_SPRITES = 0x10;
constexpr u32 LAYER_BACKDROP = 0x20; // in BLDCNT only
constexpr u32 ALL_LAYERS = 0x1F;

constexpr u32 DISPCNT_SECOND_PAGE = 0x0010;
constexpr u32 DISPCNT_SPRITES_1D = 0x0040;
constexpr u32 DISPCNT_LAYERS = 0x1F00;
constexpr u32 DISPCNT_BG0 = 0x0100;
constexpr u32 DISPCNT_BG1 = 0x0200;
constexpr u32 DISPCNT_BG2 = 0x0400;
constexpr u32 DISPCNT_BG3 = 0x0800;
constexpr u32 DISPCNT_SPRITES = 0x1000;
constexpr u32 DISPCNT_WIN0 = 0x2000;
constexpr u32 DISPCNT_WIN1 = 0x4000;
constexpr u32 DISPCNT_OBJ_WINDOW = 0x8000;

constexpr u32 DISPLAY_MODES = 8;
constexpr u32 FIRST_BITMAP_MODE = 3;

constexpr u32 BG_COUNT = 4;
constexpr u32 FIRST_AFFINE_BG = 2; // only BG2 and BG3 can rotate and scale
constexpr u32 PRIORITY_COUNT = 4;

constexpr u32 reg_bgcnt(unsigned bg)
{
    return REG_BG0CNT + bg * (REG_BG1CNT - REG_BG0CNT);
}

constexpr u32 BG_SCROLL_REG_STRIDE = 4;
constexpr u32 BG_AFFINE_REG_STRIDE = REG_BG3PA - REG_BG2PA;

constexpr u32 BGCNT_PRIORITY = 0x0003; // 0 is in front
constexpr u32 BGCNT_CHARACTER_BLOCK = 0x000C;
constexpr u32 BGCNT_256_COLOURS = 0x0080; // text backgrounds
constexpr u32 BGCNT_SCREEN_BLOCK = 0x1F00;
constexpr u32 BGCNT_WRAP = 0x2000; // rotation/scaling backgrounds
constexpr u32 BGCNT_SIZE = 0xC000; // rotation/scaling backgrounds: 128 << size pixels square
constexpr u32 BGCNT_WIDE = 0x4000; // text backgrounds: 512 pixels in place of 256
constexpr u32 BGCNT_TALL = 0x8000;

// An entry of a text background's map.
constexpr u32 MAP_TILE = 0x03FF;
constexpr u32 MAP_HFLIP = 0x0400;
constexpr u32 MAP_VFLIP = 0x0800;
constexpr u32 MAP_BANK = 0xF000;

// WINxH and WINxV: the first column or line inside the window, and the first one after it.
constexpr u32 WINDOW_START = 0xFF00;
constexpr u32 WINDOW_END = 0x00FF;

// A window control is a set of layers and this bit.
constexpr u32 WINDOW_EFFECTS = 0x20;
constexpr u32 WININ_WIN0 = 0x003F;
constexpr u32 WININ_WIN1 = 0x3F00;
constexpr u32 WINOUT_OUTSIDE = 0x003F;
constexpr u32 WINOUT_OBJ_WINDOW = 0x3F00;

constexpr u32 BLDCNT_FIRST_TARGETS = 0x003F;
constexpr u32 BLDCNT_EFFECT = 0x00C0;
constexpr u32 BLDCNT_SECOND_TARGETS = 0x3F00;

constexpr u32 EFFECT_NONE = 0;
constexpr u32 EFFECT_ALPHA = 1;
constexpr u32 EFFECT_BRIGHTEN = 2;
constexpr u32 EFFECT_DARKEN = 3;

// The coefficients count sixteenths; larger values count as 16.
constexpr u32 BLDALPHA_EVA = 0x001F;
constexpr u32 BLDALPHA_EVB = 0x1F00;
constexpr u32 BLDY_EVY = 0x001F;

// Sprite attribute memory: each sprite has three attribute halfwords, and a fourth halfword that is one of
// PA, PB, PC and PD of the parameter group it shares with its three neighbours.
constexpr u32 SPRITE_COUNT = 128;
constexpr u32 OAM_ENTRY_BYTES = 8;
constexpr u32 OAM_PARAMETER_OFFSET = 6;
constexpr u32 OAM_GROUP_BYTES = 4 * OAM_ENTRY_BYTES;

constexpr u32 ATTR0_Y = 0x00FF;
constexpr u32 ATTR0_AFFINE = 0x0100;
constexpr u32 ATTR0_DOUBLE_SIZE = 0x0200; // with ATTR0_AFFINE
constexpr u32 ATTR0_HIDDEN = 0x0200;      // without it
constexpr u32 ATTR0_MODE = 0x0C00;
constexpr u32 ATTR0_256_COLOURS = 0x2000;
constexpr u32 ATTR0_SHAPE = 0xC000;

constexpr u32 ATTR1_X = 0x01FF;
constexpr u32 ATTR1_GROUP = 0x3E00; // with ATTR0_AFFINE
constexpr u32 ATTR1_HFLIP = 0x1000; // without it
constexpr u32 ATTR1_VFLIP = 0x2000;
constexpr u32 ATTR1_SIZE = 0xC000;

constexpr u32 ATTR2_TILE = 0x03FF;
constexpr u32 ATTR2_PRIORITY = 0x0C00;
constexpr u32 ATTR2_BANK = 0xF000;

constexpr u32 SPRITE_NORMAL = 0;
constexpr u32 SPRITE_SEMI_TRANSPARENT = 1;
constexpr u32 SPRITE_OBJ_WINDOW = 2;
constexpr u32 SPRITE_MODE_INVALID = 3;

constexpr u32 SHAPE_SQUARE = 0;
constexpr u32 SHAPE_WIDE = 1;
constexpr u32 SHAPE_TALL = 2;
constexpr u32 SHAPE_INVALID = 3;

// Video memory, in offsets from its start.
constexpr u32 CHARACTER_BLOCK_BYTES = 16 * KB;
constexpr u32 SCREEN_BLOCK_BYTES = 2 * KB;
constexpr u32 SECOND_PAGE_OFFSET = 40 * KB;
constexpr u32 SPRITE_TILES_OFFSET = 64 * KB;
constexpr u32 SPRITE_TILES_BYTES = 32 * KB;

constexpr u32 TILE_SIZE = 8;           // pixels, each way
constexpr u32 SCREEN_BLOCK_TILES = 32; // each way

constexpr u32 BANK_COLOURS = 16;
constexpr u32 FIRST_SPRITE_COLOUR = 256;

// Rotation/scaling steps and positions have this many fraction bits.
constexpr u32 AFFINE_FRACTION_BITS = 8;
constexpr s32 AFFINE_ONE = 1 << AFFINE_FRACTION_BITS;
