/*
 * Makes freshly written host code runnable, through a flush routine looked up in a system library
 * and through the kernel's page mappings. `cache_functions_load` must succeed before either flush
 * function can work; the two functions that map or protect pages do not depend on it.
 */
#include "cpu/tarn_port.h"

#include "lib/diag.h"
#include "platform/module.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Writes the data cache back and discards the instruction cache.
constexpr DWORD FLUSH_FLAGS = CACHE_SYNC_DISCARD | CACHE_SYNC_INSTRUCTIONS;

HMODULE hIst;
CacheSyncProc CacheSync;
CacheRangeFlushProc CacheRangeFlush;

} // namespace

int cache_functions_load()
{
    REQUIRE(hIst == NULL);
    hIst = LoadLibraryW(u"Coredll.dll");
    REQUIRE(hIst);
    CacheSync = CacheSyncProc(GetProcAddressW(hIst, u"CacheSync"));
    REQUIRE(CacheSync);
    CacheRangeFlush = CacheRangeFlushProc(GetProcAddressW(hIst, u"CacheRangeFlush"));
    REQUIRE(CacheRangeFlush);
    return 1;
}

int cache_functions_free()
{
    REQUIRE(hIst != NULL);
    FreeLibrary(hIst);
    hIst = nullptr;
    CacheSync = nullptr;
    CacheRangeFlush = nullptr;
    return 1;
}

int cache_flush_range(void* start, u32 length)
{
    REQUIRE(CacheRangeFlush);
    CacheRangeFlush(start, length, FLUSH_FLAGS);
    return 1;
}

int cache_flush_span(void* first, void* last)
{
    u8* const begin = static_cast<u8*>(first);
    u8* const end = static_cast<u8*>(last);
    REQUIRE(CacheRangeFlush);
    // Turns down an empty or reversed span before the difference is narrowed to an unsigned
    // length.
    REQUIRE((end - begin) > 0);
    return cache_flush_range(begin, end - begin);
}

int cache_make_executable(void* start, u32 length)
{
    REQUIRE(mprotect(start, length, PROT_READ | PROT_WRITE | PROT_EXEC) == 0);
    return 1;
}

void* cache_map_twice(void* start, u32 length)
{
    const int memory = memfd_create("kestrel-code", MFD_CLOEXEC);
    if (memory < 0)
        return nullptr;
    void* second = MAP_FAILED;
    // A new memory file is empty, and touching a mapped page beyond its end would raise SIGBUS, so
    // it gets its size first.
    if (ftruncate(memory, length) == 0)
        second = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    // `MAP_FIXED` replaces what is mapped at `start`, so this comes last, once the writable view
    // is known to exist.
    if (second != MAP_FAILED &&
        mmap(start, length, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_SHARED | MAP_FIXED, memory, 0) != start) {
        munmap(second, length);
        second = MAP_FAILED;
    }
    // The mappings keep the memory alive without the descriptor.
    close(memory);
    return second == MAP_FAILED ? nullptr : second;
}
