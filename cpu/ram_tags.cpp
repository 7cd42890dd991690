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

// The words of work RAM, by their offsets in the first mirror, that a store has changed while translated code
// held them, as code or as a literal taken for a constant.
constexpr u32 RAM_WORDS = (EWRAM_SIZE + IWRAM_SIZE) / 4;
std::bitset<RAM_WORDS> changed_words;

u32 word_index(u32 address)
{
    return (work_ram_offset(address) + (region_of(address) == REGION_IWRAM ? EWRAM_SIZE : 0)) / 4;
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
            if (*tag == TAG_NO_CODE || *tag == TAG_LITERAL)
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
    changed_words.reset();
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
    return std::max(region_start(region_of(address)), address + 2 - std::max(longest_ram_block, 2u));
}

void mark_changed(u32 start, u32 end)
{
    for (u32 word = word_index(start); word <= word_index(end - 1); ++word)
        changed_words.set(word);
}

bool is_rewritten_ram_code(u32 address)
{
    return changed_words.test(word_index(address));
}
