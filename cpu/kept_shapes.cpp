#include "cpu/kept_shapes.h"

#include "cpu/block_index.h"
#include "cpu/immediate_pool.h"
#include "cpu/ram_tags.h"

#include <algorithm>

namespace {

constexpr u32 KEPT_BLOCKS = 64;
constexpr u32 KEPT_AT_ONE_ADDRESS = 8;
constexpr u32 SHAPES_REMEMBERED = 64;

struct SeenShape {
    u32 start;
    u32 hash;

    bool operator==(const SeenShape&) const = default;
};

// The shapes of the last translations of rewritten code to be forgotten, in a ring.
SeenShape seen_shapes[SHAPES_REMEMBERED];
u32 next_seen_shape;

// The shapes of the blocks that may be kept, a word an instruction, in the order of the blocks.
constexpr u32 SHAPE_STORE_WORDS = 64 * KB;
u32 shape_store[SHAPE_STORE_WORDS];
u32 shape_store_used;

// The numbers of the blocks kept for their shapes.
u32 kept_shapes[KEPT_BLOCKS];
u32 kept_shape_count;

std::span<u32> shape_of(const NumberedBlock& block)
{
    return std::span(shape_store).subspan(block.first_shape_word, block.shape_words);
}

// The guest code now at the block's place, an instruction at a time. A block never runs past a mirror's end.
class CodeUnits {
public:
    explicit CodeUnits(const NumberedBlock& block) : code(work_ram_byte(block.start)), set(block.set) {}

    u32 operator[](u32 index) const
    {
        return set == InstructionSet::Arm ? word_at(code + 4 * index) : halfword_at(code + 2 * index);
    }

private:
    const u8* code;
    InstructionSet set;
};

u32 shape_hash(const NumberedBlock& block)
{
    constexpr u32 FNV_PRIME = 0x01000193;
    u32 hash = 0x811C9DC5 ^ block.start;
    for (const u32 unit : shape_of(block))
        hash = (hash ^ unit) * FNV_PRIME;
    return hash;
}

bool has_shape_now(const NumberedBlock& block)
{
    const std::span<const u32> shape = shape_of(block);
    const CodeUnits units(block);
    for (u32 index = 0; index < shape.size(); ++index) {
        // Most units are as they were, and the others may differ in a pooled immediate alone.
        const u32 unit = units[index];
        if (unit != shape[index] && code_shape(block.set, unit) != shape[index])
            return false;
    }
    return true;
}

// Puts the immediates of the code now at the block's place where its translation loads them, in the order of
// the instructions, as the translation took the places.
void pool_immediates(const NumberedBlock& block)
{
    const CodeUnits units(block);
    u32 slot = 0;
    for (u32 index = 0; index < block.shape_words; ++index) {
        const ArmInsn insn{block.start + 4 * index, units[index]};
        if (has_pooled_immediate(insn))
            pool_slot(block.first_slot, slot++) = insn.immediate().word();
    }
}

} // namespace

void store_shape(NumberedBlock& block)
{
    const u32 words = block.bytes / instruction_size(block.set);
    if (words > SHAPE_STORE_WORDS - shape_store_used)
        return;
    block.first_shape_word = shape_store_used;
    block.shape_words = words;
    shape_store_used += words;
    const CodeUnits units(block);
    for (u32 index = 0; index < words; ++index)
        shape_store[block.first_shape_word + index] = code_shape(block.set, units[index]);
}

void keep_if_recurring(u32 number)
{
    NumberedBlock& block = ram_block_table[number];
    if (block.shape_words == 0 || block.linked)
        return;
    const SeenShape seen{block.start, shape_hash(block)};
    if (std::ranges::find(seen_shapes, seen) == std::end(seen_shapes)) {
        seen_shapes[next_seen_shape] = seen;
        next_seen_shape = (next_seen_shape + 1) % SHAPES_REMEMBERED;
        return;
    }

    // A shape beyond these is translated afresh each time, in the space of the last.
    const auto here = [&](u32 other) { return ram_block_table[other].start == block.start; };
    if (kept_shape_count == KEPT_BLOCKS ||
        std::ranges::count_if(std::span(kept_shapes, kept_shape_count), here) == KEPT_AT_ONE_ADDRESS)
        return;
    kept_shapes[kept_shape_count++] = number;
    block.kept = true;
}

const u32* revive_block(CodeAddress start)
{
    for (u32 index = 0; index < kept_shape_count; ++index) {
        const u32 number = kept_shapes[index];
        NumberedBlock& block = ram_block_table[number];
        if (block.start != start.address || block.set != start.set || !has_shape_now(block))
            continue;

        kept_shapes[index] = kept_shapes[--kept_shape_count];
        block.kept = false;
        block.forgotten = false;
        chain_block(number, block, block.start);
        tag_ram_code(block.start, block.start + block.bytes);
        if (block.set == InstructionSet::Arm)
            pool_immediates(block);
        return block.code;
    }
    return nullptr;
}

void drop_shapes_from(const NumberedBlock& block)
{
    if (block.shape_words != 0)
        shape_store_used = block.first_shape_word;
}

void forget_kept_shapes()
{
    shape_store_used = 0;
    kept_shape_count = 0;
    std::ranges::fill(seen_shapes, SeenShape{});
}
