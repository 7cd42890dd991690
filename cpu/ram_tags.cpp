#include "cpu/ram_tags.h"

#include "cpu/block_index.h"

#include <cstring>

namespace {

// Sets the tags of the halfwords from `start` up to `end`.
void set_tags(u32 start, u32 end, u8 tag_byte)
{
    for (u32 address = start; address < end;) {
        const u32 length = std::min(end - address, GUEST_PAGE_SIZE - page_offset(address));
        std::memset(code_tags(address), tag_byte, length);
        address += length;
    }
}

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
        static_assert(TAG_NO_CODE == 0);
        set_tags(start + low, start + high, 0);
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

// How far the blocks that start in each stretch of work RAM reach, at most, by the first mirror. A game's
// code lies together, so that the tags of an address are walked down only to the stretches whose blocks reach
// it, not as far as the longest block there is. A stretch keeps its reach when its blocks are forgotten: code
// written anew is written in the same place.
constexpr u32 STRETCH_BYTES = 256;
u32 stretch_reach[(EWRAM_SIZE + IWRAM_SIZE) / STRETCH_BYTES];

u32& reach_of_stretch(u32 address)
{
    return stretch_reach[ram_offset(address) / STRETCH_BYTES];
}

// The words of work RAM that a store has changed while translated code held them, as code or as a literal
// taken for a constant.
RamWordBits changed_words;

} // namespace

void tag_ram_code(u32 start, u32 end)
{
    CodeBounds& bounds = ram_code_bounds[region_of(start) - REGION_EWRAM];
    bounds.include_halfword(start);
    bounds.include_halfword(end - 2);
    for (u32 address = start; address != end;) {
        // The tags of a page lie together, beside it.
        const u32 page_end = std::min(end, address - page_offset(address) + GUEST_PAGE_SIZE);
        // Code takes precedence over a literal, and the start of a block keeps its number.
        for (aliased_u16* tag = &tag_of(address); address != page_end; address += 2, ++tag)
            *tag = is_block_number(*tag) ? *tag : TAG_INSIDE_BLOCK;
    }
    longest_ram_block = std::max(longest_ram_block, end - start);
    u32& reach = reach_of_stretch(start);
    reach = std::max(reach, first_mirror(start) + (end - start));
}

void retag(u32 start, u32 end, std::span<const PlacedBlock> blocks)
{
    static_assert(TAG_NO_CODE == 0x0000 && TAG_INSIDE_BLOCK == 0xFFFF);
    set_tags(start, end, 0x00);
    for (const PlacedBlock& placed : blocks)
        set_tags(std::max(start, placed.start), std::min(end, placed.end()), 0xFF);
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
    std::ranges::fill(stretch_reach, 0);
    changed_words.clear();
}

void tag_literal(u32 address)
{
    CodeBounds& bounds = ram_code_bounds[region_of(address) - REGION_EWRAM];
    bounds.include_halfword(address);
    bounds.include_halfword(address + 2);
    for (u32 half : {0, 2}) {
        if (aliased_u16& tag = tag_of(address + half); tag == TAG_NO_CODE)
            tag = TAG_LITERAL;
    }
}

void untag_literal(u32 address)
{
    for (u32 half : {0, 2}) {
        if (aliased_u16& tag = tag_of(address + half); tag == TAG_LITERAL)
            tag = TAG_NO_CODE;
    }
}

u32 earliest_block_start_over(u32 address)
{
    const u32 lowest =
        std::max(region_start(region_of(address)), address + 2 - std::max(longest_ram_block, 2u));
    u32 earliest = address;
    for (u32 stretch = address - address % STRETCH_BYTES;; stretch -= STRETCH_BYTES) {
        const u32 from = std::max(stretch, lowest);
        if (reach_of_stretch(stretch) > address)
            earliest = from;
        if (from == lowest)
            return earliest;
    }
}

void mark_changed(u32 start, u32 end)
{
    changed_words.set_all(start, end);
}

bool is_rewritten_ram_code(u32 address)
{
    return changed_words.test(address);
}
