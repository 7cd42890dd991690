// The blocks of work RAM and of the BIOS, by number. The code tag of a halfword names the block that starts
// there, or says that a block holds it as code or as a literal; blocks of both instruction sets that start at
// one address are chained.
#pragma once

#include "core/memory.h"
#include "cpu/code_address.h"
#include "cpu/place_runs.h"

#include <span>

constexpr u32 FIRST_BLOCK_NUMBER = 0x101;
constexpr u16 TAG_NO_CODE = 0;
constexpr u16 TAG_INSIDE_BLOCK = 0xFFFF;
// A word of work RAM that no block holds as code, but that some took as a constant (cpu/held_literals.h).
constexpr u16 TAG_LITERAL = 0xFFFE;

struct NumberedBlock {
    u32* code;
    u32 start;
    u32 bytes;
    InstructionSet set;
    // Names the block of the other instruction set, if one starts at the same address.
    u16 previous_tag = TAG_NO_CODE;
    bool forgotten = false;
    bool linked = false;    // a branch of translated code leads to it
    bool kept = false;      // forgotten, but kept for its shape (code written anew)
    bool rewritten = false; // holds code that the game has written over before, so nothing links to it
    PlaceRun slots;         // of the immediate pool, given back once it will not run again
    u32 first_shape_word = 0;
    u32 shape_words = 0;   // none if it cannot be kept
    u32 first_literal = 0; // the record of a literal that it holds, in work RAM (cpu/held_literals.h)
};

extern NumberedBlock ram_block_table[TAG_LITERAL];

std::span<NumberedBlock> block_table(CacheKind kind);
u32& next_block_number(CacheKind kind);

constexpr bool is_block_number(u16 tag)
{
    return tag >= FIRST_BLOCK_NUMBER && tag < TAG_LITERAL;
}

// Inline: the tags of a store's neighbourhood are read a halfword at a time, and an emulated host pays for
// every call and return that crosses a page of its code.
inline u8* code_tags(u32 address)
{
    switch (region_of(address)) {
    case REGION_EWRAM: return ewram_byte(address) - RAM_TAG_DISTANCE;
    case REGION_IWRAM: return iwram_byte(address) - RAM_TAG_DISTANCE;
    default: return bios_area + BIOS_TAG_DISTANCE + address;
    }
}

inline aliased_u16& tag_of(u32 address)
{
    return halfword_at(code_tags(address));
}

NumberedBlock* find_numbered_block(CodeAddress start, CacheKind kind);

// Puts the block first in the list of those that start at its address.
void chain_block(u32 number, NumberedBlock& block, u32 address);

NumberedBlock& add_numbered_block(CodeAddress start, u32 end, CacheKind kind, u32* code, PlaceRun slots);
