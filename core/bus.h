// The bus: every guest access, whatever its address. Translated code comes here when the page maps have no
// entry for it.
#pragma once

#include "core/types.h"

// What a store did that translated code cannot simply run on from.
enum StoreAlert : u32 {
    ALERT_NONE,
    ALERT_HALT,         // the guest waits for an interrupt, or for an overload to pass
    ALERT_CODE_WRITTEN, // a DMA run overwrote translated code
    ALERT_IRQ,          // a DMA run asked for an interrupt
};

extern "C" {

// Misaligned loads are rotated, as the processor rotates them. Loads from the BIOS and from unmapped
// addresses depend on SLOT_PC.
u32 bus_read8(u32 address);
u32 bus_read16(u32 address);
u32 bus_read16_signed(u32 address); // 16 bits, for the caller to extend
u32 bus_read32(u32 address);

// Misaligned stores are aligned down. Code tags are the caller's to test.
StoreAlert bus_write8(u32 address, u32 value);
StoreAlert bus_write16(u32 address, u32 value);
StoreAlert bus_write32(u32 address, u32 value);
}
