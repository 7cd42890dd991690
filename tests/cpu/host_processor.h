// Runs a few ARM or Thumb instructions directly on the host processor, as an oracle for the recompiler.
#pragma once

#include "cpu/code_address.h"

#include <array>
#include <span>

struct ProcessorState {
    std::array<u32, 15> r; // r0 to r14
    u32 flags;             // N, Z, C and V in the top bits

    bool operator==(const ProcessorState&) const = default;
};

// The code must run off its end, and may use every register but r15.
ProcessorState run_on_host(std::span<const u8> code, InstructionSet set, const ProcessorState& state);

// Host memory at an address that the guest knows too: two pages, either side of a boundary between pages of
// external work RAM. Returns the boundary.
u32 map_shared_addresses();
