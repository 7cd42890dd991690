// The code tags of work RAM. Every halfword that a known block holds is tagged, and no other, so that a store
// finds the blocks it overwrites: the code of a block, and apart from it the literals that it took as
// constants. Tags are the same in every mirror: the addresses here are those of the first mirror, and a block
// never runs past a mirror's end.
#pragma once

#include "cpu/numbered_blocks.h"
#include "cpu/ram_word_bits.h"

#include <algorithm>
#include <span>

constexpr u32 first_mirror(u32 address)
{
    return region_start(region_of(address)) + work_ram_offset(address);
}

// A block of work RAM as found by its tags: `start` is in the first mirror.
struct PlacedBlock {
    u32 number;
    u32 start;

    NumberedBlock& block() const { return ram_block_table[number]; }
    u32 end() const { return start + block().bytes; }
};

void tag_ram_code(u32 start, u32 end);

// Tags the halfwords from `start` up to `end` anew, for the blocks that hold them.
void retag(u32 start, u32 end, std::span<const PlacedBlock> blocks);

void clear_ram_tags();

// The two halfwords of a literal word, where no block holds them as code; and again untagged.
void tag_literal(u32 address);
void untag_literal(u32 address);

// No block of work RAM that holds `address` starts before this.
u32 earliest_block_start_over(u32 address);

// Calls `visit` for each known block that holds a halfword from `start` up to `end`, in one mirror. A tag of
// no code ends the search for the blocks that hold an address.
template <class Visit>
void for_each_block_over(u32 start, u32 end, Visit visit)
{
    const u32 floor = earliest_block_start_over(start);
    for (u32 address = end; address > floor;) {
        // The tags of a page lie together, beside it.
        const u32 page_floor = std::max(floor, address - 2 - page_offset(address - 2));
        const aliased_u16* tag = &tag_of(address - 2);
        for (; address > page_floor; --tag) {
            address -= 2;
            if (*tag == TAG_INSIDE_BLOCK)
                continue;
            if (*tag == TAG_NO_CODE && address < start)
                return;
            for (u16 number = *tag; is_block_number(number); number = ram_block_table[number].previous_tag) {
                const PlacedBlock placed{number, address};
                if (placed.end() > start)
                    visit(placed);
            }
        }
    }
}

// Notes that a store has changed the words from `start` up to `end`, which translated code held. They stay
// so until the cache is flushed: code there is likely to be written again, and a literal there is a variable.
void mark_changed(u32 start, u32 end);
