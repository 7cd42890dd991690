#include "cpu/immediate_pool.h"

namespace {

// A routine rewritten in one place takes the same places each time, so this is ample.
constexpr u32 POOL_SLOTS = 16 * KB;

u32 pool[POOL_SLOTS];
u32 used;

} // namespace

u32* take_pool_slot()
{
    return used == POOL_SLOTS ? nullptr : &pool[used++];
}

u32 pool_mark()
{
    return used;
}

void release_pool_slots(u32 mark)
{
    used = mark;
}

u32& pool_slot(u32 mark, u32 index)
{
    return pool[mark + index];
}

bool is_pool_slot(uintptr_t address)
{
    return address >= uintptr_t(pool) && address < uintptr_t(pool + POOL_SLOTS) && address % sizeof(u32) == 0;
}
