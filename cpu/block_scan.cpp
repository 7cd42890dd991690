#include "cpu/block_scan.h"

#include "core/cartridge.h"
#include "core/gamedb.h"
#include "core/memory.h"
#include "cpu/arm_insn.h"
#include "cpu/thumb_insn.h"

#include <algorithm>

namespace {

// The last bytes of a work RAM hold variables, which must not be tagged along with code that runs up to them.
constexpr u32 RAM_TAIL = 16;

InsnRecord block_insn_record[MAX_BLOCK_INSTRUCTIONS];
CodeAddress branch_targets[MAX_BLOCK_EXITS];

const u8* code_bytes(u32 address)
{
    switch (region_of(address)) {
    case REGION_BIOS: return bios_area + address;
    case REGION_EWRAM: return ewram_byte(address);
    case REGION_IWRAM: return iwram_byte(address);
    default: return rom_byte(address);
    }
}

// Thumb's BL is two instructions, which the previous word tells apart.
Flow flow_of(CodeAddress place, u32 word, u32 previous_word)
{
    if (place.set == InstructionSet::Arm)
        return ArmInsn{place.address, word}.flow();
    return thumb_flow(place.address, word, previous_word);
}

u32 fetch(CodeAddress place)
{
    const u8* bytes = code_bytes(place.address);
    return place.set == InstructionSet::Arm ? word_at(bytes) : halfword_at(bytes);
}

// An earlier branch to the code behind an exit is an if/else, which is worth keeping in one block. The most
// recent target does not count.
bool is_join(std::span<const CodeAddress> targets, CodeAddress next)
{
    return !targets.empty() && std::ranges::count(targets.first(targets.size() - 1), next) != 0;
}

// The game table asks that every block ends before this address.
bool is_gate(u32 address)
{
    return std::ranges::count(std::span(gate_pc_list, gate_pc_count), address) != 0;
}

// In every mirror of a work RAM. A block also ends with its mirror, so that its tags lie in one piece.
bool is_ram_tail_or_end(u32 address)
{
    const u32 region = region_of(address);
    if (region != REGION_EWRAM && region != REGION_IWRAM)
        return false;
    const u32 offset = work_ram_offset(address);
    return offset == 0 || offset == work_ram_size(address) - RAM_TAIL;
}

bool stops_every_block(u32 address, CacheKind kind)
{
    return is_ram_tail_or_end(address) || is_gate(address) || cache_kind_of(address) != kind;
}

// The cartridge's header holds the port of a clock, whose registers the port copies into the image.
bool is_constant_rom_word(u32 address)
{
    return region_of(address) < REGION_EEPROM && rom_contains(address) &&
           address % ROM_MAX_SIZE >= ROM_HEADER_SIZE;
}

// Before the variables at its mirror's end, as the block's code is.
bool is_ram_word_after(u32 start, u32 address)
{
    const u32 size = work_ram_size(start);
    const u32 mirror_end = start - work_ram_offset(start) + size;
    return address >= start && address + 4 <= mirror_end - RAM_TAIL;
}

bool is_constant_for(CodeAddress start, u32 address)
{
    switch (cache_kind_of(start.address)) {
    case CACHE_ROM: return is_constant_rom_word(address);
    case CACHE_RAM: return is_ram_word_after(start.address, address);
    default: return address < BIOS_SIZE;
    }
}

} // namespace

std::optional<u32> literal_word(CodeAddress start, u32 address)
{
    if (address % 4 != 0 || region_of(address) != region_of(start.address) ||
        !is_constant_for(start, address))
        return {};
    return word_at(code_bytes(address));
}

std::span<InsnRecord> scan_block(CodeAddress start, u32 max_instructions)
{
    const CacheKind kind = cache_kind_of(start.address);
    const u32 size = instruction_size(start.set);
    CodeAddress next = start;
    u32 count = 0;
    u32 target_count = 0;
    u32 previous_word = 0;

    do {
        const u32 word = fetch(next);
        const Flow flow = flow_of(next, word, previous_word);
        block_insn_record[count++] = {next.address, word, false, false, nullptr};
        previous_word = word;
        next.address += size;

        if (flow.target)
            branch_targets[target_count++] = *flow.target;
        if (flow.ends && !is_join({branch_targets, target_count}, next))
            break;
    } while (count < max_instructions && target_count < MAX_BLOCK_EXITS &&
             !stops_every_block(next.address, kind));

    for (CodeAddress target : std::span(branch_targets, target_count)) {
        if (target.set == start.set && target.address > start.address && target.address < next.address)
            block_insn_record[(target.address - start.address) / size].is_branch_target = true;
    }
    return {block_insn_record, count};
}
