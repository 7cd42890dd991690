// The copying that a DMA run does, apart from the channel that asked for it.
#pragma once

#include "core/types.h"

struct DmaTransfer {
    u32 source; // both aligned to the unit
    u32 dest;
    s32 source_stride; // in bytes
    s32 dest_stride;
    u32 units;
    bool words;
};

enum class DmaOutcome { NothingMoved, Moved, OverwroteCode };

// The kind of memory at each end is taken once, from the first address.
DmaOutcome dma_transfer(const DmaTransfer& transfer);
