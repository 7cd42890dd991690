// Writes to the I/O registers, with what they set in motion. Reads have no side effects: see `io16`.
#pragma once

#include "core/bus.h"

// The offset is below IO_SIZE and aligned, and the value fits the width.
StoreAlert io_write8(u32 offset, u32 value);
StoreAlert io_write16(u32 offset, u32 value);
StoreAlert io_write32(u32 offset, u32 value);

// Puts both rotating backgrounds back at the reference points in their registers.
void affine_refs_reload();
