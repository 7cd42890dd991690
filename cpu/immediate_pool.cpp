#include "cpu/immediate_pool.h"

#include "cpu/place_runs.h"

namespace {

// A routine rewritten in one place takes the same places each time, so this is ample.
constexpr u32 POOL_SLOTS = 16 * KB;

u32 pool[POOL_SLOTS];
PlaceRuns<POOL_SLOTS> taken;

} // namespace

std::optional<u32> take_pool_slots(u32 count)
{
    return taken.take(count);
}

void give_back_pool_slots(u32 first, u32 count)
{
    taken.give_back(first, count);
}

void clear_pool()
{
    taken.clear();
}

u32& pool_slot(u32 first, u32 index)
{
    return pool[first + index];
}

bool is_pool_slot(uintptr_t address)
{
    return address >= uintptr_t(pool) && address < uintptr_t(pool + POOL_SLOTS) && address % sizeof(u32) == 0;
}
