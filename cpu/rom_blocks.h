// Blocks of the cartridge, which is never written: they hang in a hash table by their start, with a header
// of their own in front of their code.
#pragma once

#include "cpu/code_address.h"

// The words in front of each block's code in the cartridge's cache.
constexpr u32 ROM_HEADER_WORDS = 2;

const u32* find_rom_block(CodeAddress start);

// `code` has `ROM_HEADER_WORDS` free in front of it.
void add_rom_block(CodeAddress start, u32* code);

void forget_rom_blocks();
