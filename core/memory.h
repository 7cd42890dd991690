// The guest's address space: the host blocks that stand for its memories, and the page maps through which
// translated code reaches them without a call.
#pragma once

#include "core/hardware.h"
#include "core/types.h"

constexpr u32 GUEST_PAGE_SHIFT = 15;
constexpr u32 GUEST_PAGE_SIZE = 1 << GUEST_PAGE_SHIFT;
constexpr u32 GUEST_PAGE_COUNT = region_start(REGION_COUNT) >> GUEST_PAGE_SHIFT;

constexpr u32 page_of(u32 address)
{
    return address >> GUEST_PAGE_SHIFT;
}

constexpr u32 page_offset(u32 address)
{
    return address % GUEST_PAGE_SIZE;
}

// Every halfword that can hold guest code has a 16-bit code tag, which is 0 unless translated code covers it.
// A page of work RAM follows its page of tags; the BIOS comes before its own.
constexpr u32 RAM_TAG_DISTANCE = GUEST_PAGE_SIZE;
constexpr u32 BIOS_TAG_DISTANCE = BIOS_SIZE;

extern u8 bios_area[2 * BIOS_SIZE];
extern u8 ewram_area[2 * EWRAM_SIZE];
extern u8 iwram_area[2 * IWRAM_SIZE];
extern u8 io_reg_block[GUEST_PAGE_SIZE]; // a whole page, so that loads can go through the page map
extern u8 palette_area[PALETTE_SIZE];
extern u8 vram_area[VRAM_SIZE];
extern u8 oam_area[OAM_SIZE];

// The palette as the host shows it, kept in step by every write to `palette_area`.
extern u16 palette_rgb565[PALETTE_COLOURS];

// The host address of each guest page, or null where an access must take the bus. Only work RAM is ever in
// the write map, so its entries all have tags.
extern u8* read_page_map[GUEST_PAGE_COUNT];
extern u8* write_page_map[GUEST_PAGE_COUNT];

// What code outside the BIOS reads from it: the last word that the BIOS fetched.
extern u32 bios_open_bus;
constexpr u32 BIOS_OPEN_BUS_AFTER_RESET = 0xE129F000;
constexpr u32 BIOS_OPEN_BUS_AFTER_IRQ = 0xE55EC002;

// Builds the page maps and clears the memories. The cartridge must be loaded, and its backup file not yet.
void memory_reset();

// Execution enters and leaves the BIOS. While it is protected, loads from it take the bus.
inline void bios_map_readable()
{
    read_page_map[0] = bios_area;
}

inline void bios_map_protected()
{
    read_page_map[0] = nullptr;
}

// An I/O register as it is stored. Assigning to it has none of the side effects of a guest's write.
inline u8& io8(u32 offset)
{
    return io_reg_block[offset];
}

inline aliased_u16& io16(u32 offset)
{
    return halfword_at(io_reg_block + offset);
}

inline aliased_u32& io32(u32 offset)
{
    return word_at(io_reg_block + offset);
}

// The host byte behind a guest address, whichever mirror it is in.
inline u8* ewram_byte(u32 address)
{
    const u32 page = page_of(address % EWRAM_SIZE);
    return ewram_area + page * 2 * GUEST_PAGE_SIZE + RAM_TAG_DISTANCE + page_offset(address);
}

inline u8* iwram_byte(u32 address)
{
    return iwram_area + RAM_TAG_DISTANCE + address % IWRAM_SIZE;
}

// The work RAM that holds the address, EWRAM or IWRAM: its size, after which it repeats, and its byte there.
constexpr u32 work_ram_size(u32 address)
{
    return region_of(address) == REGION_EWRAM ? EWRAM_SIZE : IWRAM_SIZE;
}

// The address's place in its work RAM, the same in every mirror. Both sizes are powers of two, which the
// compiler would not know from a remainder.
constexpr u32 work_ram_offset(u32 address)
{
    return address & (work_ram_size(address) - 1);
}

inline u8* work_ram_byte(u32 address)
{
    return region_of(address) == REGION_EWRAM ? ewram_byte(address) : iwram_byte(address);
}

// Video memory repeats every 128 KB, with its last 32 KB shown twice.
inline u8* vram_byte(u32 address)
{
    const u32 offset = address % (128 * KB);
    return vram_area + (offset < VRAM_SIZE ? offset : offset - 32 * KB);
}

// Red and blue change places. The guest's unused bit 15 lands in the low bit of green.
constexpr u16 colour_to_rgb565(u32 colour)
{
    return u16(bits(colour, 0, 5) << 11 | bits(colour, 5, 5) << 6 | bits(colour, 10, 6));
}

// An aligned halfword or word.
template <class Unit>
inline void palette_store(u32 address, Unit colours)
{
    const u32 offset = address % PALETTE_SIZE;
    store_unit(palette_area + offset, colours);
    palette_rgb565[offset / 2] = colour_to_rgb565(colours);
    if constexpr (sizeof(Unit) == 4)
        palette_rgb565[offset / 2 + 1] = colour_to_rgb565(colours >> 16);
}
