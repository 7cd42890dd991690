/*
 * Blocks get rising numbers, and a number serves as both table index and code tag. A lookup reads
 * the tag at the start address, then follows previous_tag until the instruction set matches.
 */
#include "cpu/numbered_blocks.h"

NumberedBlock ram_block_table[TAG_LITERAL];

namespace {

NumberedBlock bios_block_table[BIOS_SIZE / 2];
u32 ram_next_block = FIRST_BLOCK_NUMBER;
u32 bios_next_block = FIRST_BLOCK_NUMBER;

} // namespace

std::span<NumberedBlock> block_table(CacheKind kind)
{
    return kind == CACHE_RAM ? std::span<NumberedBlock>(ram_block_table) : bios_block_table;
}

u32& next_block_number(CacheKind kind)
{
    return kind == CACHE_RAM ? ram_next_block : bios_next_block;
}

NumberedBlock* find_numbered_block(CodeAddress start, CacheKind kind)
{
    u16 tag = tag_of(start.address);
    // A number not yet handed out ends the walk too, so no unfilled entry is read.
    while (is_block_number(tag) && tag < next_block_number(kind)) {
        NumberedBlock& block = block_table(kind)[tag];
        if (block.set == start.set)
            return &block;
        tag = block.previous_tag;
    }
    return nullptr;
}

void chain_block(u32 number, NumberedBlock& block, u32 address)
{
    aliased_u16& tag = tag_of(address);
    // Marks that are not numbers end the chain: over 0x101, block 0x102 keeps 0x101 as
    // previous_tag; over TAG_LITERAL it keeps TAG_NO_CODE.
    block.previous_tag = is_block_number(tag) ? tag : TAG_NO_CODE;
    tag = number;
}

NumberedBlock& add_numbered_block(CodeAddress start, u32 end, CacheKind kind, u32* code, PlaceRun slots)
{
    const u32 number = next_block_number(kind)++;
    NumberedBlock& block = block_table(kind)[number];
    // This resets previous_tag and the flags, so chaining must come after it.
    block = {
        .code = code, .start = start.address, .bytes = end - start.address, .set = start.set, .slots = slots};
    chain_block(number, block, start.address);
    return block;
}
