// The targets of recent indirect jumps. The jump stubs look here first, without leaving assembly or touching
// the flags, and call the block lookup only when they miss.
#pragma once

#include "cpu/code_address.h"

// Call it after the lookup of `target`, which may be unaligned.
void remember_jump(CodeAddress target, const u32* code);

void forget_jumps();

// Forgets the jumps to this code.
void forget_jumps_to(const u32* code);
