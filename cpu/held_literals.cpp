#include "cpu/held_literals.h"

#include "cpu/ram_tags.h"

#include <algorithm>

namespace {

// Record 0 stands for none. A record of a forgotten block is given back at once, so the space lasts until a
// flush whatever the game rewrites.
constexpr u32 MAX_HELD_LITERALS = 16 * KB;
constexpr u32 LITERAL_HASH_SIZE = 4 * KB;

HeldLiteral records[MAX_HELD_LITERALS + 1];
u32 hash_heads[LITERAL_HASH_SIZE];
u32 records_used; // from record 1 on
u32 first_free;   // given back, chained through next_taken
u32 free_count;   // given back

// The words that some block holds.
RamWordBits held_words;

u32& hash_head(u32 address)
{
    return hash_heads[(address >> 2) % LITERAL_HASH_SIZE];
}

u32 take_record()
{
    if (first_free) {
        const u32 record = first_free;
        first_free = records[record].next_taken;
        --free_count;
        return record;
    }
    return ++records_used;
}

// A block holds each of its literals once.
bool has_other_holder(const HeldLiteral& held)
{
    bool other = false;
    for_each_literal_holder(held.address, held.address + 4,
                            [&](u32 number, u32) { other |= number != held.number; });
    return other;
}

void unlink(u32 record)
{
    u32* link = &hash_head(records[record].address);
    while (*link != record)
        link = &records[*link].next;
    *link = records[record].next;
}

} // namespace

bool has_room_for_literals(u32 count)
{
    return MAX_HELD_LITERALS - records_used + free_count >= count;
}

void hold_literals(NumberedBlock& block, std::span<const u32> literals)
{
    const u32 number = &block - ram_block_table;
    block.first_literal = 0;
    for (u32 address : literals) {
        const u32 record = take_record();
        u32& head = hash_head(address);
        records[record] = {address, number, head, block.first_literal};
        head = record;
        block.first_literal = record;
        held_words.set(address, true);
        tag_literal(address);
    }
}

void release_literals(NumberedBlock& block)
{
    for (u32 record = block.first_literal; record;) {
        const u32 next = records[record].next_taken;
        if (!has_other_holder(records[record])) {
            held_words.set(records[record].address, false);
            untag_literal(records[record].address);
        }
        unlink(record);
        records[record].next_taken = first_free;
        first_free = record;
        ++free_count;
        record = next;
    }
    block.first_literal = 0;
}

void retag_literals(u32 start, u32 end)
{
    for (u32 word = start & ~3u; word < end; word += 4) {
        // Most words hold no literal, and are passed over a group at a time.
        if (held_words.none_in_group(word))
            word |= RamWordBits::GROUP_BYTES - 4;
        else if (held_words.test(word))
            tag_literal(word);
    }
}

void forget_held_literals()
{
    std::ranges::fill(hash_heads, 0);
    held_words.clear();
    records_used = 0;
    first_free = 0;
    free_count = 0;
}

u32 first_literal_at(u32 address)
{
    return hash_head(address);
}

const HeldLiteral& held_literal(u32 record)
{
    return records[record];
}
