// What a few cartridges need and the emulator cannot find out by itself, looked up by their headers.
#pragma once

#include "core/types.h"

constexpr u32 NO_IDLE_BRANCH = 0xFFFFFFFF;
constexpr u32 MAX_GATES = 1;

// The branch that closes the game's idle loop: taking it skips to the next event.
extern u32 idle_branch_pc;

// Translated blocks end before these addresses.
extern u32 gate_pc_list[MAX_GATES];
extern u32 gate_pc_count;

// Also sets the flash chip's device ID and two bytes of the BIOS copy.
void gamedb_apply(const char* title, const char* code, const char* maker);
