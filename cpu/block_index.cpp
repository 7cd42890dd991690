#include "cpu/block_index.h"

#include "core/memory.h"
#include "cpu/immediate_pool.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <new>
#include <span>

namespace {

// Cartridge blocks.

struct RomBlockHeader {
    u32 key;
    const RomBlockHeader* next;

    const u32* code() const { return reinterpret_cast<const u32*>(this + 1); }
};

constexpr u32 ROM_HEADER_WORDS = sizeof(RomBlockHeader) / sizeof(u32);
constexpr u32 ROM_HASH_BITS = 16;
constexpr u32 GOLDEN_RATIO = 0x9E3779B1;

const RomBlockHeader* rom_block_hash[1 << ROM_HASH_BITS];

const RomBlockHeader*& rom_chain(u32 address)
{
    return rom_block_hash[address * GOLDEN_RATIO >> (32 - ROM_HASH_BITS)];
}

u32 rom_key(CodeAddress start)
{
    return start.address | (start.set == InstructionSet::Thumb);
}

const u32* find_rom_block(CodeAddress start)
{
    for (const RomBlockHeader* header = rom_chain(start.address); header; header = header->next) {
        if (header->key == rom_key(start))
            return header->code();
    }
    return nullptr;
}

void add_rom_block(CodeAddress start, u32* code)
{
    const RomBlockHeader*& chain = rom_chain(start.address);
    chain = new (code - ROM_HEADER_WORDS) RomBlockHeader{rom_key(start), chain};
}

// Numbered blocks.

constexpr u32 FIRST_BLOCK_NUMBER = 0x101;
constexpr u16 TAG_NO_CODE = 0;
constexpr u16 TAG_INSIDE_BLOCK = 0xFFFF;

struct NumberedBlock {
    u32* code;
    u32 start;
    u32 bytes;
    InstructionSet set;
    // Names the block of the other instruction set, if one starts at the same address.
    u16 previous_tag = TAG_NO_CODE;
    bool forgotten = false;
    bool linked = false; // a branch of translated code leads to it
    bool kept = false;   // forgotten, but kept for its shape (code written anew)
    u32 first_slot = 0;  // in the immediate pool
    u32 first_shape_word = 0;
    u32 shape_words = 0; // none if it cannot be kept
};

NumberedBlock ram_block_table[TAG_INSIDE_BLOCK];
NumberedBlock bios_block_table[BIOS_SIZE / 2];
u32 ram_next_block = FIRST_BLOCK_NUMBER;
u32 bios_next_block = FIRST_BLOCK_NUMBER;

std::span<NumberedBlock> block_table(CacheKind kind)
{
    return kind == CACHE_RAM ? std::span<NumberedBlock>(ram_block_table) : bios_block_table;
}

u32& next_block_number(CacheKind kind)
{
    return kind == CACHE_RAM ? ram_next_block : bios_next_block;
}

constexpr bool is_block_number(u16 tag)
{
    return tag >= FIRST_BLOCK_NUMBER && tag != TAG_INSIDE_BLOCK;
}

u8* code_tags(u32 address)
{
    switch (region_of(address)) {
    case REGION_EWRAM: return ewram_byte(address) - RAM_TAG_DISTANCE;
    case REGION_IWRAM: return iwram_byte(address) - RAM_TAG_DISTANCE;
    default: return bios_area + BIOS_TAG_DISTANCE + address;
    }
}

aliased_u16& tag_of(u32 address)
{
    return halfword_at(code_tags(address));
}

NumberedBlock* find_numbered_block(CodeAddress start, CacheKind kind)
{
    u16 tag = tag_of(start.address);
    while (is_block_number(tag) && tag < next_block_number(kind)) {
        NumberedBlock& block = block_table(kind)[tag];
        if (block.set == start.set)
            return &block;
        tag = block.previous_tag;
    }
    return nullptr;
}

// Puts the block first in the list of those that start at its address.
void chain_block(u32 number, NumberedBlock& block, u32 address)
{
    aliased_u16& tag = tag_of(address);
    block.previous_tag = is_block_number(tag) ? tag : TAG_NO_CODE;
    tag = number;
}

NumberedBlock& add_numbered_block(CodeAddress start, u32 end, CacheKind kind, u32* code, u32 first_slot)
{
    const u32 number = next_block_number(kind)++;
    NumberedBlock& block = block_table(kind)[number];
    block = {.code = code,
             .start = start.address,
             .bytes = end - start.address,
             .set = start.set,
             .first_slot = first_slot};
    chain_block(number, block, start.address);
    return block;
}

// Work RAM. Its blocks are found by the tags of the halfwords that they hold, which are the same in every
// mirror: so the addresses here are those of the first mirror, and a block never runs past a mirror's end.

constexpr u32 first_mirror(u32 address)
{
    return region_start(region_of(address)) + work_ram_offset(address);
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

// Every halfword that a known block holds is tagged, and no other. A tag of no code therefore ends the search
// for the blocks that hold an address.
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

// A block of work RAM as found by its tags: `start` is in the first mirror.
struct PlacedBlock {
    u32 number;
    u32 start;

    NumberedBlock& block() const { return ram_block_table[number]; }
    u32 end() const { return start + block().bytes; }
};

// Calls `visit` for each known block that holds a halfword from `start` up to `end`, in one mirror.
template <class Visit>
void for_each_block_over(u32 start, u32 end, Visit visit)
{
    const u32 floor = std::max(region_start(region_of(start)), start + 2 - std::max(longest_ram_block, 2u));
    for (u32 address = end; address > floor;) {
        address -= 2;
        const u16 tag = tag_of(address);
        if (tag == TAG_NO_CODE && address < start)
            return;
        for (u16 number = tag; is_block_number(number); number = ram_block_table[number].previous_tag) {
            const PlacedBlock placed{number, address};
            if (placed.end() > start)
                visit(placed);
        }
    }
}

// The blocks that a store forgets, and those that share its halfwords and stay.
constexpr u32 MAX_BLOCKS_OVER_A_STORE = 1024;
ForgottenBlock forgotten_blocks[MAX_BLOCKS_OVER_A_STORE];
PlacedBlock kept_blocks[MAX_BLOCKS_OVER_A_STORE];

// Tags the halfwords from `start` up to `end` anew, for the blocks that hold them.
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

// Routines written anew. A mixer may write the loop of each voice in turn in one place, in a few shapes that
// differ only in their pooled immediates. The translation of a shape that recurs there is kept while other
// code is in its place, and runs again once the code has that shape again. Keeping nothing else leaves the
// space of a routine that never repeats to the next one.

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

// A block that has just been forgotten is kept if a translation of its shape was forgotten there before.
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

} // namespace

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

u32 block_header_words(CacheKind kind)
{
    return kind == CACHE_ROM ? ROM_HEADER_WORDS : 0;
}

bool index_is_full(CacheKind kind)
{
    return kind != CACHE_ROM && next_block_number(kind) == block_table(kind).size();
}

void add_block(CodeAddress start, u32 end, u32* code, u32 first_slot, bool may_be_kept)
{
    const CacheKind kind = cache_kind_of(start.address);
    if (kind == CACHE_ROM)
        add_rom_block(start, code);
    else if (NumberedBlock& block = add_numbered_block(start, end, kind, code, first_slot); may_be_kept)
        store_shape(block);

    if (kind == CACHE_RAM)
        tag_ram_code(start.address, end);
}

std::optional<std::span<const ForgottenBlock>> forget_ram_code(u32 address, u32 end_address)
{
    const u32 start = first_mirror(address);
    const u32 end = start + (end_address - address);

    u32 forgotten = 0;
    u32 low = start;
    u32 high = end;
    bool overflowed = false;
    for_each_block_over(start, end, [&](const PlacedBlock& placed) {
        NumberedBlock& block = placed.block();
        if (forgotten == MAX_BLOCKS_OVER_A_STORE)
            return void(overflowed = true);
        block.forgotten = true;
        keep_if_recurring(placed.number);
        forgotten_blocks[forgotten++] = {{block.start, block.set}, block.code, block.linked};
        for (u32 piece = rewrite_piece(placed.start); piece <= rewrite_piece(placed.end() - 1); ++piece)
            rewritten_pieces.set(piece);
        low = std::min(low, placed.start);
        high = std::max(high, placed.end());
    });

    u32 kept = 0;
    for_each_block_over(low, high, [&](const PlacedBlock& placed) {
        if (placed.block().forgotten)
            return;
        if (kept == MAX_BLOCKS_OVER_A_STORE)
            return void(overflowed = true);
        kept_blocks[kept++] = placed;
    });
    if (overflowed)
        return {};
    if (forgotten)
        retag(low, high, {kept_blocks, kept});
    return std::span<const ForgottenBlock>(forgotten_blocks, forgotten);
}

u32* drop_forgotten_tail()
{
    u32* freed = nullptr;
    while (ram_next_block > FIRST_BLOCK_NUMBER) {
        const NumberedBlock& block = ram_block_table[ram_next_block - 1];
        if (!block.forgotten || block.linked || block.kept)
            break;
        freed = block.code;
        release_pool_slots(block.first_slot);
        if (block.shape_words != 0)
            shape_store_used = block.first_shape_word;
        --ram_next_block;
    }
    return freed;
}

bool is_forgotten_ram_code(const u32* word)
{
    const auto known =
        std::span(ram_block_table).subspan(FIRST_BLOCK_NUMBER, ram_next_block - FIRST_BLOCK_NUMBER);
    const auto after = std::ranges::upper_bound(known, word, std::less{}, &NumberedBlock::code);
    return after == known.begin() || after[-1].forgotten;
}

void forget_blocks(CacheKind kind)
{
    if (kind == CACHE_ROM) {
        std::memset(rom_block_hash, 0, sizeof rom_block_hash);
        return;
    }

    next_block_number(kind) = FIRST_BLOCK_NUMBER;
    if (kind == CACHE_BIOS) {
        std::memset(code_tags(0), TAG_NO_CODE, BIOS_SIZE);
        return;
    }
    for (CodeBounds& bounds : ram_code_bounds)
        bounds.clear_tags();
    longest_ram_block = 0;
    rewritten_pieces.reset();
    release_pool_slots(0);
    shape_store_used = 0;
    kept_shape_count = 0;
    std::ranges::fill(seen_shapes, SeenShape{});
}

bool is_rewritten_ram_code(u32 address)
{
    return rewritten_pieces.test(rewrite_piece(address));
}
