#include "core/memory.h"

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
