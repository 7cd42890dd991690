#include "cpu/code_cache.h"

#include "core/overload.h"
#include "cpu/block_index.h"
#include "cpu/cache_flush.h"
#include "cpu/jump_cache.h"
#include "cpu/tarn_port.h"

#include <algorithm>
#include <cstdint>

bool code_was_flushed;

namespace {

struct CacheStorage {
    u32 ram_code_cache[384 * KB / sizeof(u32)];
    u32 rom_code_cache[2 * MB / sizeof(u32)];
    u32 bios_code_cache[128 * KB / sizeof(u32)];
};

CacheStorage written;

// Static, to be within a branch's reach of the stubs, and on pages that it shares with no variable.
alignas(HOST_PAGE_SIZE) u32 running[sizeof(CacheStorage) / sizeof(u32)];

u32* ram_cache_cursor = written.ram_code_cache;
u32* rom_cache_cursor = written.rom_code_cache;
u32* bios_cache_cursor = written.bios_code_cache;

// In the order of CacheKind.
constexpr CodeCache CACHES[] = {
    {written.ram_code_cache, ram_cache_cursor, flush_ram_cache},
    {written.rom_code_cache, rom_cache_cursor, flush_rom_cache},
    {written.bios_code_cache, bios_cache_cursor, flush_bios_cache},
};

// The processor may have fetched this far beyond the last block.
constexpr u32 PREFETCH_BYTES = 256;

void flush_cache(CacheKind kind)
{
    const CodeCache& cache = CACHES[kind];
    const u32 used = (cache.cursor - cache.words.data()) * sizeof(u32);
    cache_flush_range(running_copy(cache.words.data()),
                      std::min(used + PREFETCH_BYTES, cache.words.size_bytes()));

    cache.cursor = cache.words.data();
    forget_blocks(kind);
    forget_jumps();
    code_was_flushed = true;
    work_owed += WORK_PER_CACHE_FLUSH;
}

} // namespace

const CodeCache& code_cache(CacheKind kind)
{
    return CACHES[kind];
}

u32* running_copy(const u32* word)
{
    return running + (uintptr_t(word) - uintptr_t(&written)) / sizeof(u32);
}

void publish(std::span<const u32> code)
{
    u32* const copy = running_copy(code.data());
    for (u32 index = 0; index < code.size(); ++index) {
        if (copy[index] != code[index])
            copy[index] = code[index];
    }
    cache_flush_span(copy, copy + code.size());
}

bool make_caches_executable()
{
    return cache_make_executable(running, sizeof running);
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
