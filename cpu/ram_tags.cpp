#include "cpu/ram_tags.h"

#include "cpu/block_index.h"

#include <bitset>
#include <cstring>

namespace {

// The tagged part of a work RAM. It is kept as offsets, which are the same in every mirror.
class CodeBounds {
public:
    constexpr CodeBounds(Region region, u32 size) : start(region_start(region)), size(size), low(size) {}

    void include_halfword(u32 address)
    {
        const u32 offset = address & (size - 1);
        low = std::min(low, offset);
        high = std::max(high, offset + 2);
    }

    void clear_tags()
    {
        while (low < high) {
            const u32 length = std::min(high - low, GUEST_PAGE_SIZE - page_offset(low));
            std::memset(code_tags(start + low), TAG_NO_CODE, length);
            low += length;
        }
        low = size;
        high = 0;
    }

private:
    u32 start;
    u32 size;
    u32 low;
    u32 high = 0;
};

CodeBounds ram_code_bounds[] = {{REGION_EWRAM, EWRAM_SIZE}, {REGION_IWRAM, IWRAM_SIZE}};

// No block of work RAM that holds an address starts further than this before it.
u32 longest_ram_block;

// The pieces of work RAM, by their offsets in the first mirror, where a store has changed translated code.
constexpr u32 REWRITE_PIECE_SHIFT = 6;
constexpr u32 REWRITE_PIECES = (EWRAM_SIZE + IWRAM_SIZE) >> REWRITE_PIECE_SHIFT;
std::bitset<REWRITE_PIECES> rewritten_pieces;

u32 rewrite_piece(u32 address)
{
    const u32 offset = work_ram_offset(address) + (region_of(address) == REGION_IWRAM ? EWRAM_SIZE : 0);
    return offset >> REWRITE_PIECE_SHIFT;
}

} // namespace

void tag_ram_code(u32 start, u32 end)
{
    CodeBounds& bounds = ram_code_bounds[region_of(start) - REGION_EWRAM];
    bounds.include_halfword(start);
    bounds.include_halfword(end - 2);
    for (u32 address = start; address != end;) {
        // The tags of a page lie together, beside it.
        const u32 page_end = std::min(end, address - page_offset(address) + GUEST_PAGE_SIZE);
        for (aliased_u16* tag = &tag_of(address); address != page_end; address += 2, ++tag) {
            if (*tag == TAG_NO_CODE)
                *tag = TAG_INSIDE_BLOCK;
        }
    }
    longest_ram_block = std::max(longest_ram_block, end - start);
}

void retag(u32 start, u32 end, std::span<const PlacedBlock> blocks)
{
    for (u32 address = start; address != end; address += 2)
        tag_of(address) = TAG_NO_CODE;
    for (const PlacedBlock& placed : blocks) {
        const u32 last = std::min(end, placed.end());
        for (u32 address = std::max(start, placed.start); address < last; address += 2)
            tag_of(address) = TAG_INSIDE_BLOCK;
    }
    for (const PlacedBlock& placed : blocks) {
        if (placed.start >= start)
            chain_block(placed.number, placed.block(), placed.start);
    }
}

void clear_ram_tags()
{
    for (CodeBounds& bounds : ram_code_bounds)
        bounds.clear_tags();
    longest_ram_block = 0;
    rewritten_pieces.reset();
}

u32 earliest_block_start_over(u32 address)
{
    return std::max(region_start(region_of(address)), address + 2 - std::max(longest_ram_block, 2u));
}

void mark_rewritten(const PlacedBlock& placed)
{
    for (u32 piece = rewrite_piece(placed.start); piece <= rewrite_piece(placed.end() - 1); ++piece)
        rewritten_pieces.set(piece);
}

bool is_rewritten_ram_code(u32 address)
{
    return rewritten_pieces.test(rewrite_piece(address));
}
