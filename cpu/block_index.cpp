/*
 * Maps guest code to its translation, and takes single blocks of work RAM out again when a store
 * hits them. Requests for cartridge code are passed on to a separate table; the others go by block
 * number. After a store, forget_ram_code flags the blocks it hit and redoes the tags for those
 * that stay, and drop_forgotten_tail then frees numbers and cache space.
 */
#include "cpu/block_index.h"

#include "cpu/held_literals.h"
#include "cpu/immediate_pool.h"
#include "cpu/kept_shapes.h"
#include "cpu/ram_tags.h"
#include "cpu/rom_blocks.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The blocks that a store forgets, and those that share its halfwords and stay.
constexpr u32 MAX_BLOCKS_OVER_A_STORE = 1024;
// The result of forget_ram_code points into this array, so the next call overwrites it.
ForgottenBlock forgotten_blocks[MAX_BLOCKS_OVER_A_STORE];
u32 forgotten_numbers[MAX_BLOCKS_OVER_A_STORE];
PlacedBlock kept_blocks[MAX_BLOCKS_OVER_A_STORE];

} // namespace

const u32* find_block(CodeAddress start)
{
    const CacheKind kind = cache_kind_of(start.address);
    if (kind == CACHE_ROM)
        return find_rom_block(start);
    const NumberedBlock* const block = find_numbered_block(start, kind);
    return block ? block->code : nullptr;
}

void note_link_to(CodeAddress start)
{
    if (cache_kind_of(start.address) != CACHE_RAM)
        return;
    if (NumberedBlock* const block = find_numbered_block(start, CACHE_RAM))
        block->linked = true;
}

bool is_linkable(CodeAddress target)
{
    if (cache_kind_of(target.address) != CACHE_RAM)
        return true;
    if (const NumberedBlock* const block = find_numbered_block(target, CACHE_RAM))
        return !block->rewritten;
    return !is_rewritten_ram_code(target.address);
}

u32 block_header_words(CacheKind kind)
{
    return kind == CACHE_ROM ? ROM_HEADER_WORDS : 0;
}

bool index_is_full(CacheKind kind)
{
    return kind != CACHE_ROM && next_block_number(kind) == block_table(kind).size();
}

void add_block(CodeAddress start, u32 end, u32* code, std::span<const u32> literals, RewrittenCode rewritten)
{
    const CacheKind kind = cache_kind_of(start.address);
    if (kind == CACHE_ROM)
        return add_rom_block(start, code);

    NumberedBlock& block = add_numbered_block(start, end, kind, code, rewritten.slots);
    block.rewritten = rewritten.rewritten;
    if (rewritten.may_be_kept)
        store_shape(block);
    if (kind == CACHE_RAM) {
        tag_ram_code(start.address, end);
        hold_literals(block, literals);
    }
}

std::optional<std::span<const ForgottenBlock>> forget_ram_code(u32 address, u32 end_address)
{
    const u32 start = first_mirror(address);
    // Kept as a length from the mirrored start, because an end on the mirror's boundary, mirrored
    // by itself, would wrap to the mirror's beginning.
    const u32 end = start + (end_address - address);

    u32 forgotten = 0;
    u32 low = start;
    u32 high = end;
    bool overflowed = false;
    const auto forget = [&](const PlacedBlock& placed) {
        NumberedBlock& block = placed.block();
        if (forgotten == MAX_BLOCKS_OVER_A_STORE)
            return void(overflowed = true);
        // Set first, so that the walk over literal holders does not take a block twice and the
        // walk over survivors skips it.
        block.forgotten = true;
        keep_if_recurring(placed.number);
        forgotten_numbers[forgotten] = placed.number;
        // A kept translation may be revived with new immediates in its places, so it holds on to
        // them.
        if (!block.kept && !block.linked)
            give_back_places(block);
        forgotten_blocks[forgotten++] = {{block.start, block.set}, block.code, block.linked};
        // Tags are redone over whole blocks, not just the stored halfwords: a store at offset
        // 0x100 into a block from 0xF0 to 0x120 widens the range to that block.
        low = std::min(low, placed.start);
        high = std::max(high, placed.end());
    };
    for_each_block_over(start, end, [&](const PlacedBlock& placed) {
        mark_changed(placed.start, placed.end());
        forget(placed);
    });
    // A literal that a store has changed is a variable from now on.
    for_each_literal_holder(start, end, [&](u32 number, u32 literal) {
        mark_changed(literal, literal + 4);
        if (!ram_block_table[number].forgotten)
            forget({number, first_mirror(ram_block_table[number].start)});
    });
    for (u32 number : std::span(forgotten_numbers, forgotten))
        release_literals(ram_block_table[number]);

    u32 kept = 0;
    for_each_block_over(low, high, [&](const PlacedBlock& placed) {
        if (placed.block().forgotten)
            return;
        if (kept == MAX_BLOCKS_OVER_A_STORE)
            return void(overflowed = true);
        kept_blocks[kept++] = placed;
    });
    // Some blocks are already flagged here while their tags are still in place, so the caller must
    // flush the whole cache.
    if (overflowed)
        return {};
    if (forgotten) {
        retag(low, high, {kept_blocks, kept});
        retag_literals(low, high);
    }
    return std::span<const ForgottenBlock>(forgotten_blocks, forgotten);
}

u32* drop_forgotten_tail()
{
    u32* freed = nullptr;
    u32& next = next_block_number(CACHE_RAM);
    while (next > FIRST_BLOCK_NUMBER) {
        const NumberedBlock& block = ram_block_table[next - 1];
        // Stops at the first block still needed, even if older ones are forgotten. With 7 in use
        // and 8 and 9 forgotten, the next number falls from 10 to 8, and the code of 8 is
        // returned.
        if (!block.forgotten || block.linked || block.kept)
            break;
        freed = block.code;
        --next;
    }
    return freed;
}

bool is_forgotten_ram_code(const u32* word)
{
    const auto known = std::span(ram_block_table)
                           .subspan(FIRST_BLOCK_NUMBER, next_block_number(CACHE_RAM) - FIRST_BLOCK_NUMBER);
    // Relies on code addresses rising with block numbers. This finds the first block that starts
    // beyond the word, so the one before it holds the word; a word at a block's very start belongs
    // to that block.
    const auto after = std::ranges::upper_bound(known, word, std::less{}, &NumberedBlock::code);
    return after == known.begin() || after[-1].forgotten;
}

void forget_blocks(CacheKind kind)
{
    if (kind == CACHE_ROM) {
        forget_rom_blocks();
        return;
    }

    next_block_number(kind) = FIRST_BLOCK_NUMBER;
    if (kind == CACHE_BIOS) {
        std::memset(code_tags(0), TAG_NO_CODE, BIOS_SIZE);
        return;
    }
    // Numbers start over, so the literal holders, which are known by number, must go too.
    clear_ram_tags();
    forget_held_literals();
    clear_pool();
    forget_kept_shapes();
}
