#include "cpu/block_index.h"

#include "core/memory.h"

#include <algorithm>
#include <cstring>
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
    const u32* code;
    InstructionSet set;
    u16 previous_tag; // names the block of the other instruction set, if one starts at the same address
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

u8* code_tags(u32 address)
{
    switch (region_of(address)) {
    case REGION_EWRAM: return ewram_byte(address) - RAM_TAG_DISTANCE;
    case REGION_IWRAM: return iwram_byte(address) - RAM_TAG_DISTANCE;
    default: return bios_area + BIOS_TAG_DISTANCE + address;
    }
}

const u32* find_numbered_block(CodeAddress start, CacheKind kind)
{
    u16 tag = halfword_at(code_tags(start.address));
    while (tag >= FIRST_BLOCK_NUMBER && tag < next_block_number(kind)) {
        const NumberedBlock& block = block_table(kind)[tag];
        if (block.set == start.set)
            return block.code;
        tag = block.previous_tag;
    }
    return nullptr;
}

void add_numbered_block(CodeAddress start, CacheKind kind, const u32* code)
{
    aliased_u16& tag = halfword_at(code_tags(start.address));
    const u32 number = next_block_number(kind)++;
    block_table(kind)[number] = {code, start.set, tag};
    tag = number;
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

void tag_ram_code(u32 start, u32 end)
{
    for (u32 address = start; address != end; address += 2) {
        aliased_u16& tag = halfword_at(code_tags(address));
        if (tag == TAG_NO_CODE)
            tag = TAG_INSIDE_BLOCK;
        ram_code_bounds[region_of(address) - REGION_EWRAM].include_halfword(address);
    }
}

} // namespace

const u32* find_block(CodeAddress start)
{
    const CacheKind kind = cache_kind_of(start.address);
    return kind == CACHE_ROM ? find_rom_block(start) : find_numbered_block(start, kind);
}

u32 block_header_words(CacheKind kind)
{
    return kind == CACHE_ROM ? ROM_HEADER_WORDS : 0;
}

bool index_is_full(CacheKind kind)
{
    return kind != CACHE_ROM && next_block_number(kind) == block_table(kind).size();
}

void add_block(CodeAddress start, u32 end, u32* code)
{
    const CacheKind kind = cache_kind_of(start.address);
    if (kind == CACHE_ROM)
        add_rom_block(start, code);
    else
        add_numbered_block(start, kind, code);

    if (kind == CACHE_RAM)
        tag_ram_code(start.address, end);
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
}
