// What every cartridge of ours includes. A cartridge defines `int main()`, and sleeps if that returns.
//
// There is no C library and no floating point, and 64-bit numbers cannot be divided.
#pragma once

#include "bios/console.h"

// Code is in the cartridge and variables are in internal work RAM, unless they are marked otherwise.
#define IWRAM_CODE [[gnu::section(".iwram_code"), gnu::noinline]]
#define EWRAM_CODE [[gnu::section(".ewram_code"), gnu::noinline]]
#define EWRAM_DATA [[gnu::section(".ewram_data")]]
#define EWRAM_BSS [[gnu::section(".bss.ewram")]] // starts as zeros, and takes no room in the cartridge

// A function's instruction set, whichever the rest of the cartridge uses.
#define ARM_CODE [[gnu::target("arm"), gnu::noinline]]
#define THUMB_CODE [[gnu::target("thumb"), gnu::noinline]]

extern "C" int main();

// The buttons that are down, as KEY_ bits.
inline u32 keys_down()
{
    return ~io16(REG_KEYINPUT) & KEY_ALL;
}

// Backup memory, which takes single bytes only.
inline volatile u8& sram(u32 offset)
{
    return *memory_at<volatile u8>(REGION_BACKUP, offset);
}

// Sets up a DMA channel afresh, with `control` as its DMAnCNT_H.
inline void dma_start(u32 channel, const void* source, volatile void* dest, u32 count, u32 control)
{
    const u32 offset = channel * DMA_REG_STRIDE;
    asm volatile("" ::: "memory"); // the compiler cannot know that DMA reads and writes memory
    io16(REG_DMA0CNT_H + offset) = 0;
    io32(REG_DMA0SAD + offset) = address_of(source);
    io32(REG_DMA0DAD + offset) = address_of(dest);
    io32(REG_DMA0CNT_L + offset) = control << 16 | count;
    asm volatile("" ::: "memory");
}

// Copies whole words at once, on channel 3.
inline void dma_copy(const void* source, volatile void* dest, u32 bytes)
{
    dma_start(3, source, dest, bytes / 4, DMACNT_ENABLE | DMACNT_WORDS);
}
