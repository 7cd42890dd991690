// Throwing translated code away. A cache is only ever emptied whole, but single blocks of work RAM can be
// forgotten, and their space is left unused until it is.
//
// The core may flush at any moment, also inside a store or the timing loop: the stubs notice it, and look the
// guest's next instruction up afresh in place of returning into their block.
#pragma once

#include "core/types.h"

#include <algorithm>

void flush_ram_cache();
void flush_rom_cache();
void flush_bios_cache();

// Guest code from `start` up to `end`, in one work RAM, has changed. The blocks that hold it are forgotten,
// and whatever was linked to them looks them up again.
void discard_ram_code(u32 start, u32 end);

// Stores a unit of work RAM whose tags say that translated code holds it. A store of the value already there
// changes nothing; any other throws away the code of the halfwords it covers, each a Thumb instruction or
// half an ARM one. Returns whether it did.
template <class Unit>
bool store_over_code(u8* byte, u32 address, Unit value)
{
    if (load_unit<Unit>(byte) == value)
        return false;
    store_unit(byte, value);
    const u32 halfword = address & ~1;
    discard_ram_code(halfword, halfword + std::max<u32>(sizeof(Unit), 2));
    return true;
}
