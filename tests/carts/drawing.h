// What the picture cartridges do alike to set up a scene.
#pragma once

#include "demo/runtime/cartridge.h"
#include "video/registers.h"

inline volatile u16& palette(u32 entry)
{
    return memory_at<volatile u16>(REGION_PALETTE)[entry];
}

// The cartridges' tiles have four bits a texel.
constexpr u32 TILE_BYTES = TILE_SIZE * TILE_SIZE / 2;

// Tiles whose texels are all `value`, from that offset in video memory.
inline void fill_tiles(u32 offset, u32 count, u32 value)
{
    auto* words = memory_at<volatile u32>(REGION_VRAM, offset);
    for (u32 word = 0; word < count * TILE_BYTES / 4; word++)
        words[word] = value * 0x11111111;
}

// Hides every sprite but sprite 0.
inline void show_one_sprite(u32 attr0, u32 attr1, u32 attr2)
{
    auto* oam = memory_at<volatile u16>(REGION_OAM);
    for (u32 sprite = 1; sprite < SPRITE_COUNT; sprite++)
        oam[sprite * OAM_ENTRY_BYTES / 2] = ATTR0_HIDDEN;
    oam[0] = u16(attr0);
    oam[1] = u16(attr1);
    oam[2] = u16(attr2);
}
