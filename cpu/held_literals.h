// The literals that blocks of work RAM took as constants. A block holds each such word apart from its code,
// and not the words between, where a routine may keep its variables: a store to a literal throws away the
// blocks that hold it, and no other.
#pragma once

#include "cpu/numbered_blocks.h"

#include <span>

// The most literals that one block holds.
constexpr u32 MAX_BLOCK_LITERALS = 64;

// Whether that many more words can be held.
bool has_room_for_literals(u32 count);

// The block holds the words at these addresses, in the first mirror, which are tagged.
void hold_literals(NumberedBlock& block, std::span<const u32> literals);

// The block has been forgotten: its literals are given back, and untagged where no other block holds them.
void release_literals(NumberedBlock& block);

// Tags again, from `start` up to `end`, the literals that blocks still hold, after those halfwords' tags were
// cleared.
void retag_literals(u32 start, u32 end);

void forget_held_literals();

// The record of a literal that a block holds.
struct HeldLiteral {
    u32 address;
    u32 number;     // of the block
    u32 next;       // record with the same hash
    u32 next_taken; // by the same block
};

u32 first_literal_at(u32 address);
const HeldLiteral& held_literal(u32 record);

// Calls `visit` with the number of each block that holds a literal over a halfword from `start` up to `end`,
// in the first mirror, and the literal's address.
template <class Visit>
void for_each_literal_holder(u32 start, u32 end, Visit visit)
{
    for (u32 word = start & ~3u; word < end; word += 4) {
        for (u32 record = first_literal_at(word); record; record = held_literal(record).next) {
            if (held_literal(record).address == word)
                visit(held_literal(record).number, word);
        }
    }
}
