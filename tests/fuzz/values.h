// Numbers and bytes that are likely to find a fault.
#pragma once

#include "tests/fuzz/dice.h"
#include "tests/support/files.h"

// Near the end of a memory, a page or a region, or an I/O register's.
u32 hostile_address(Dice& dice);
u32 register_address(Dice& dice);

// An address, a small number, a power of two or its neighbour, or just any.
u32 hostile_word(Dice& dice);

Bytes noise(Dice& dice, u32 size);

// Spoils the four bytes at `offset`, which may be unaligned.
void mutate_word(Dice& dice, Bytes& bytes, u32 offset);

// Spoils words here and there, and copies stretches over others. The length stays.
void mutate(Dice& dice, Bytes& bytes, u32 changes);
