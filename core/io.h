// Writes to the I/O registers, with what they set in motion. Reads have no side effects: see `io16`.
#pragma once

#include "core/bus.h"
#include "core/hardware.h"

// The offset is below IO_SIZE and aligned, and the value fits the width.
StoreAlert io_write8(u32 offset, u32 value);
StoreAlert io_write16(u32 offset, u32 value);
StoreAlert io_write32(u32 offset, u32 value);

// The same by guest address. The registers do not repeat through their region: writes past them are lost.
template <class Unit>
inline StoreAlert io_store(u32 address, Unit value)
{
    const u32 offset = address - region_start(REGION_IO);
    if (offset >= IO_SIZE)
        return ALERT_NONE;
    if constexpr (sizeof(Unit) == 1)
        return io_write8(offset, value);
    else if constexpr (sizeof(Unit) == 2)
        return io_write16(offset, value);
    else
        return io_write32(offset, value);
}

// Puts both rotating backgrounds back at the reference points in their registers.
void affine_refs_reload();
