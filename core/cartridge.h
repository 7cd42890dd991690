// The cartridge image. One that fits the buffer stays in it; a larger one is paged in from its file.
#pragma once

#include "core/file.h"
#include "core/memory.h"

constexpr u32 ROM_MAX_SIZE = 32 * MB;
constexpr u32 ROM_HEADER_SIZE = 192;

extern u8* rom_buffer;
extern u32 rom_buffer_size;
extern u32 rom_size; // the image's length, rounded up to whole pages

extern char rom_header_title[12 + 1];
extern char rom_header_code[4 + 1];
extern char rom_header_maker[2 + 1];

// Allocates the largest buffer that the device can spare, up to `limit`, in place of any earlier one and its
// image. Fails if there is not even 2 MB.
bool rom_buffer_alloc(u32 limit = ROM_MAX_SIZE);

// Whether `rom_load` will take the file. Touches nothing.
FileResult rom_check(const std::string& path);

// Reads the image and applies the game table. `memory_reset` then maps it.
FileResult rom_load(const std::string& path);

void rom_pages_map();

// Brings in a page that `read_page_map` lacks, which may evict another. A page past the image's end gives the
// start of the buffer.
u8* rom_page_load(u32 page);

// The host byte behind a cartridge address that lies inside the image.
inline u8* rom_byte(u32 address)
{
    u8* page = read_page_map[page_of(address)];
    if (!page)
        page = rom_page_load(page_of(address % ROM_MAX_SIZE));
    return page + page_offset(address);
}

inline bool rom_contains(u32 address)
{
    return address % ROM_MAX_SIZE < rom_size;
}
