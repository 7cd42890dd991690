/*
 * Holds the guest's memories as host arrays and puts the machine into its starting state.
 * `memory_reset` first points every guest page at its host memory or at null, then clears the
 * arrays, and only then sets the registers that do not start at 0, since clearing would wipe them.
 * The BIOS image is left as it is.
 */
#include "core/memory.h"

#include "core/backup.h"
#include "core/cartridge.h"
#include "core/io.h"
#include "core/rtc.h"
#include "video/registers.h"
#include "video/video.h"

#include <cstring>
#include <initializer_list>

alignas(u32) u8 bios_area[2 * BIOS_SIZE];
alignas(u32) u8 ewram_area[2 * EWRAM_SIZE];
alignas(u32) u8 iwram_area[2 * IWRAM_SIZE];
alignas(u32) u8 io_reg_block[GUEST_PAGE_SIZE];
alignas(u32) u8 palette_area[PALETTE_SIZE];
alignas(u32) u8 vram_area[VRAM_SIZE];
alignas(u32) u8 oam_area[OAM_SIZE];
alignas(u32) u16 palette_rgb565[PALETTE_COLOURS];

u8* read_page_map[GUEST_PAGE_COUNT];
u8* write_page_map[GUEST_PAGE_COUNT];

u32 bios_open_bus;

namespace {

// Past its first page, region 0 holds nothing: its loads take the bus, which answers with the open bus.
u8* directly_readable(u32 address)
{
    switch (region_of(address)) {
    case REGION_BIOS: return address < GUEST_PAGE_SIZE ? bios_area : nullptr;
    case REGION_EWRAM: return ewram_byte(address);
    case REGION_IWRAM: return iwram_byte(address);
    case REGION_IO: return io_reg_block;
    case REGION_VRAM: return vram_byte(address);
    // Palette and OAM repeat inside a page, so one pointer could not serve a whole page of them.
    default: return nullptr;
    }
}

void build_page_maps()
{
    for (u32 page = 0; page < GUEST_PAGE_COUNT; ++page) {
        const u32 address = page * GUEST_PAGE_SIZE;
        const bool is_work_ram = region_of(address) == REGION_EWRAM || region_of(address) == REGION_IWRAM;
        read_page_map[page] = directly_readable(address);
        write_page_map[page] = is_work_ram ? read_page_map[page] : nullptr;
    }
    // Comes after the loop, which has just set every ROM page to null.
    rom_pages_map();
}

// Takes arrays by reference, so that `sizeof` covers the whole array and not a pointer.
template <class... Blocks>
void clear(Blocks&... blocks)
{
    (std::memset(blocks, 0, sizeof blocks), ...);
}

} // namespace

void memory_reset()
{
    build_page_maps();
    clear(io_reg_block, oam_area, palette_area, palette_rgb565, iwram_area, ewram_area, vram_area);
    sprite_lists_dirty = 1;

    io16(REG_DISPCNT) = DISPCNT_FORCED_BLANK;
    for (u32 scale : {REG_BG2PA, REG_BG2PD, REG_BG3PA, REG_BG3PD})
        io16(scale) = AFFINE_ONE;
    io16(REG_KEYINPUT) = KEY_ALL;
    io16(REG_RCNT) = RCNT_GENERAL_PURPOSE;
    // Works from the reference registers, so it must follow the clearing.
    affine_refs_reload();

    backup_reset();
    rtc_reset();
    bios_open_bus = BIOS_OPEN_BUS_AFTER_RESET;
}
