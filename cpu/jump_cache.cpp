#include "cpu/jump_cache.h"

#include "core/memory.h"
#include "cpu/stub_layout.h"

#include <cstddef>
#include <span>

struct alignas(1 << JUMP_ENTRY_SHIFT) JumpCacheEntry {
    u32 key;
    const u32* code;
    u8* bios_page; // the first entry of the read map as the lookup left it, so that a hit can do the same
};
static_assert(sizeof(JumpCacheEntry) == 1 << JUMP_ENTRY_SHIFT);
static_assert(offsetof(JumpCacheEntry, key) == JUMP_ENTRY_KEY);
static_assert(offsetof(JumpCacheEntry, code) == JUMP_ENTRY_CODE);
static_assert(offsetof(JumpCacheEntry, bios_page) == JUMP_ENTRY_BIOS_PAGE);

constexpr u32 JUMP_CACHE_ENTRIES = 1 << JUMP_CACHE_BITS;

JumpCacheEntry jump_cache[JUMP_CACHE_ENTRIES];

namespace {

constexpr u32 NO_KEY = 0;
// A key has bit 0 or bit 1 set, so this one matches no jump. Its entry stays on the list of those in use.
constexpr u32 FORGOTTEN_KEY = 4;

// A flush clears only the entries in use, which in most games are few.
JumpCacheEntry* used_entries[JUMP_CACHE_ENTRIES];
u32 used_count;

// The low bits tell the instruction sets apart, and keep every key different from NO_KEY. Every address
// that a lookup aligns to the same block has the same key.
u32 key_of(CodeAddress target)
{
    if (target.set == InstructionSet::Thumb)
        return target.address | JUMP_KEY_THUMB;
    return (target.address & ~JUMP_KEY_THUMB) | JUMP_KEY_ARM;
}

JumpCacheEntry& entry_of(u32 key)
{
    return jump_cache[bits(key ^ key >> JUMP_CACHE_FOLD, 1, JUMP_CACHE_BITS)];
}

} // namespace

void remember_jump(CodeAddress target, const u32* code)
{
    const u32 key = key_of(target);
    JumpCacheEntry& entry = entry_of(key);
    if (entry.key == NO_KEY)
        used_entries[used_count++] = &entry;
    entry = {key, code, read_page_map[0]};
}

void forget_jumps()
{
    for (JumpCacheEntry* entry : std::span(used_entries, used_count))
        entry->key = NO_KEY;
    used_count = 0;
}

void forget_jumps_to(CodeAddress start, const u32* code)
{
    const u32 key = key_of(start);
    JumpCacheEntry& entry = entry_of(key);
    if (entry.key == key && entry.code == code)
        entry.key = FORGOTTEN_KEY;
}
