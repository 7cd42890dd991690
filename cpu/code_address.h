// Where guest code is, and which of the three translation caches takes it.
#pragma once

#include "core/hardware.h"
#include "core/types.h"

enum class InstructionSet : u32 { Arm, Thumb };

constexpr u32 instruction_size(InstructionSet set)
{
    return set == InstructionSet::Arm ? 4 : 2;
}

// The same bytes can be run as ARM and as Thumb code, so a block is known by both.
struct CodeAddress {
    u32 address;
    InstructionSet set;

    bool operator==(const CodeAddress&) const = default;
};

// The processor ignores the address bits below an instruction's size.
constexpr CodeAddress aligned(CodeAddress place)
{
    return {place.address & -instruction_size(place.set), place.set};
}

enum CacheKind { CACHE_RAM, CACHE_ROM, CACHE_BIOS, CACHE_NONE };

// CACHE_NONE where no code can be.
constexpr CacheKind cache_kind_of(u32 address)
{
    const u32 region = region_of(address);
    if (region >= REGION_ROM && region <= REGION_EEPROM)
        return CACHE_ROM;
    if (region == REGION_EWRAM || region == REGION_IWRAM)
        return CACHE_RAM;
    return address < BIOS_SIZE ? CACHE_BIOS : CACHE_NONE;
}
