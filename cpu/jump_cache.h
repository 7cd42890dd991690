// The targets of recent indirect jumps. The jump stubs look here first, without leaving assembly or touching
// the flags, and call the block lookup only when they miss.
#pragma once

#include "cpu/code_address.h"

// Call it after the lookup of `target`, which may be unaligned.
void remember_jump(CodeAddress target, const u32* code);

void forget_jumps();

// Forgets the jump to this code, the block that starts at `start`.
void forget_jumps_to(CodeAddress start, const u32* code);
