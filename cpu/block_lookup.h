// From a guest address to the host code of the block that starts there, translating it first if need be.
#pragma once

#include "core/types.h"

// A lookup may flush a cache, so the block that asked must not be returned to. Where no code can be it
// reports a bad jump and returns null.
const u32* lookup_arm_block(u32 address);
const u32* lookup_thumb_block(u32 address);

// All that has been translated since the program started, of each instruction set.
struct Translated {
    u32 instructions;
    u32 host_bytes;
};
extern Translated translated[2]; // by InstructionSet
