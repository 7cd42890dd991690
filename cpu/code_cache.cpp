#include "cpu/code_cache.h"

#include "cpu/block_index.h"
#include "cpu/cache_flush.h"
#include "cpu/jump_cache.h"
#include "cpu/tarn_port.h"

#include <algorithm>

bool code_was_flushed;

namespace {

// Static, to be within a branch's reach of the stubs, and on pages that they share with no variable.
alignas(HOST_PAGE_SIZE) u32 ram_code_cache[384 * KB / sizeof(u32)];
alignas(HOST_PAGE_SIZE) u32 rom_code_cache[2 * MB / sizeof(u32)];
alignas(HOST_PAGE_SIZE) u32 bios_code_cache[128 * KB / sizeof(u32)];

u32* ram_cache_cursor = ram_code_cache;
u32* rom_cache_cursor = rom_code_cache;
u32* bios_cache_cursor = bios_code_cache;

// In the order of CacheKind.
constexpr CodeCache CACHES[] = {
    {ram_code_cache, ram_cache_cursor, flush_ram_cache},
    {rom_code_cache, rom_cache_cursor, flush_rom_cache},
    {bios_code_cache, bios_cache_cursor, flush_bios_cache},
};

// The processor may have fetched this far beyond the last block.
constexpr u32 PREFETCH_BYTES = 256;

void flush_cache(CacheKind kind)
{
    const CodeCache& cache = CACHES[kind];
    const u32 used = (cache.cursor - cache.words.data()) * sizeof(u32);
    cache_flush_range(cache.words.data(), std::min(used + PREFETCH_BYTES, cache.words.size_bytes()));

    cache.cursor = cache.words.data();
    forget_blocks(kind);
    forget_jumps();
    code_was_flushed = true;
}

} // namespace

const CodeCache& code_cache(CacheKind kind)
{
    return CACHES[kind];
}

bool make_caches_executable()
{
    return std::ranges::all_of(CACHES, [](const CodeCache& cache) {
        return cache_make_executable(cache.words.data(), cache.words.size_bytes());
    });
}

void flush_ram_cache()
{
    flush_cache(CACHE_RAM);
}

void flush_rom_cache()
{
    flush_cache(CACHE_ROM);
}

void flush_bios_cache()
{
    flush_cache(CACHE_BIOS);
}
