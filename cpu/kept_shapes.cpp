#include "cpu/kept_shapes.h"

#include "cpu/block_index.h"
#include "cpu/immediate_pool.h"
#include "cpu/place_runs.h"
#include "cpu/ram_tags.h"

#include <algorithm>
#include <optional>
#include <utility>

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

// The shapes of the blocks that may be kept, a word an instruction.
constexpr u32 SHAPE_STORE_WORDS = 64 * KB;
u32 shape_store[SHAPE_STORE_WORDS];
PlaceRuns<SHAPE_STORE_WORDS> shape_store_taken;

// The blocks kept for their shapes, in no order. A kept block was last used when it was forgotten.
struct KeptShape {
    u32 number;
    u32 kept_at;
};
KeptShape kept_shapes[KEPT_BLOCKS];
u32 kept_shape_count;
u32 keeping_clock;

std::span<u32> shape_of(const NumberedBlock& block)
{
    return std::span(shape_store).subspan(block.first_shape_word, block.shape_words);
}

// Most units are as they were, and the others may differ in a pooled immediate alone.
[[gnu::always_inline]] inline bool has_shape(InstructionSet set, u32 unit, u32 shape)
{
    return unit == shape || code_shape(set, unit) == shape;
}

// Whether the guest code now at the block's place has its shape. `Unit` is the size of the block's
// instructions; a block never runs past a mirror's end.
template <class Unit>
bool has_shape_now(const NumberedBlock& block, InstructionSet set)
{
    const std::span<const u32> shape = shape_of(block);
    const auto* const units = reinterpret_cast<const Unit*>(work_ram_byte(block.start));
    // The shapes of a loop written anew most often differ in its length, so in what its last unit is.
    const u32 last = shape.size() - 1;
    if (shape.empty() || !has_shape(set, units[last], shape[last]))
        return false;
    for (u32 index = 0; index < last; ++index) {
        if (!has_shape(set, units[index], shape[index]))
            return false;
    }
    return true;
}

bool has_shape_now(const NumberedBlock& block)
{
    return block.set == InstructionSet::Arm ? has_shape_now<aliased_u32>(block, InstructionSet::Arm)
                                            : has_shape_now<aliased_u16>(block, InstructionSet::Thumb);
}

u32 shape_hash(const NumberedBlock& block)
{
    constexpr u32 FNV_PRIME = 0x01000193;
    u32 hash = 0x811C9DC5 ^ block.start;
    for (const u32 unit : shape_of(block))
        hash = (hash ^ unit) * FNV_PRIME;
    return hash;
}

// Puts the immediates of the ARM code now at the block's place where its translation loads them, in the
// order of the instructions, as the translation took the places.
void pool_immediates(const NumberedBlock& block)
{
    const auto* const units = reinterpret_cast<const aliased_u32*>(work_ram_byte(block.start));
    // One call: under an emulated host every call and return to another page of its code costs a look-up.
    u32* slot = &pool_slot(block.slots.first, 0);
    for (u32 index = 0; index < block.shape_words; ++index) {
        const ArmInsn insn{block.start + 4 * index, units[index]};
        if (has_pooled_immediate(insn))
            *slot++ = insn.immediate().word();
    }
}

// The kept block at `index` is forgotten for good.
void stop_keeping(u32 index)
{
    NumberedBlock& block = ram_block_table[kept_shapes[index].number];
    block.kept = false;
    give_back_places(block);
    kept_shapes[index] = kept_shapes[--kept_shape_count];
}

// Of the kept blocks that `counts`, the index of the one kept first, and how many there are.
template <class Counts>
std::pair<u32, u32> oldest_kept(const Counts& counts)
{
    u32 oldest = 0;
    u32 count = 0;
    for (u32 index = 0; index < kept_shape_count; ++index) {
        if (!counts(ram_block_table[kept_shapes[index].number]))
            continue;
        if (count++ == 0 || kept_shapes[index].kept_at < kept_shapes[oldest].kept_at)
            oldest = index;
    }
    return {oldest, count};
}

} // namespace

void store_shape(NumberedBlock& block)
{
    const u32 words = block.bytes / instruction_size(block.set);
    const std::optional<u32> first = shape_store_taken.take(words);
    if (!first)
        return;
    block.first_shape_word = *first;
    block.shape_words = words;
    const u8* const code = work_ram_byte(block.start);
    for (u32 index = 0; index < words; ++index) {
        const u32 unit =
            block.set == InstructionSet::Arm ? word_at(code + 4 * index) : halfword_at(code + 2 * index);
        shape_store[block.first_shape_word + index] = code_shape(block.set, unit);
    }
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

    // Shapes drift: a game's mixer may write its loop in dozens of shapes over a minute, a few at a time.
    const auto [oldest_here, kept_here] =
        oldest_kept([&](const NumberedBlock& other) { return other.start == block.start; });
    if (kept_here == KEPT_AT_ONE_ADDRESS)
        stop_keeping(oldest_here);
    else if (kept_shape_count == KEPT_BLOCKS)
        stop_keeping(oldest_kept([](const NumberedBlock&) { return true; }).first);
    kept_shapes[kept_shape_count++] = {number, ++keeping_clock};
    block.kept = true;
}

void give_back_places(NumberedBlock& block)
{
    give_back_pool_slots(block.slots.first, block.slots.count);
    shape_store_taken.give_back(block.first_shape_word, block.shape_words);
    block.slots = {};
    block.shape_words = 0;
}

const u32* revive_block(CodeAddress start)
{
    for (u32 index = 0; index < kept_shape_count; ++index) {
        const u32 number = kept_shapes[index].number;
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

void forget_kept_shapes()
{
    shape_store_taken.clear();
    kept_shape_count = 0;
    keeping_clock = 0;
    std::ranges::fill(seen_shapes, SeenShape{});
}
