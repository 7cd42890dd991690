/*
 * Finds translated cartridge blocks by guest address and instruction set, in chains that hang from
 * 65,536 heads. The links lie in the code buffer itself, so nothing is allocated here, and the
 * heads must be cleared before that buffer is reused.
 */
#include "cpu/rom_blocks.h"

#include <cstring>
#include <new>

namespace {

struct RomBlockHeader {
    u32 key;
    const RomBlockHeader* next;

    const u32* code() const { return reinterpret_cast<const u32*>(this + 1); }
};

static_assert(sizeof(RomBlockHeader) == ROM_HEADER_WORDS * sizeof(u32));

constexpr u32 ROM_HASH_BITS = 16;
constexpr u32 GOLDEN_RATIO = 0x9E3779B1;

const RomBlockHeader* rom_block_hash[1 << ROM_HASH_BITS];

const RomBlockHeader*& rom_chain(u32 address)
{
    return rom_block_hash[address * GOLDEN_RATIO >> (32 - ROM_HASH_BITS)];
}

u32 rom_key(CodeAddress start)
{
    // Instruction addresses are even, so bit 0 is free to keep ARM and Thumb code at one address
    // apart: 0x08000100 and 0x08000101.
    return start.address | (start.set == InstructionSet::Thumb);
}

} // namespace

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
    // The initializer reads the old head before the assignment replaces it, so the newest block
    // comes first in its chain.
    chain = new (code - ROM_HEADER_WORDS) RomBlockHeader{rom_key(start), chain};
}

void forget_rom_blocks()
{
    std::memset(rom_block_hash, 0, sizeof rom_block_hash);
}
