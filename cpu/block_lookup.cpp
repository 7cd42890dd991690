// A new block's direct branches are linked at once, which translates their targets too, but in work RAM only
// to blocks that exist. An exit is sound without its link, because it then jumps through a stub, which within
// one cache links it when it is taken: in a slot of its own, which leaves the code around the exit as it ran.
// So linking may stop at any point, and it never crosses from one cache to another, where a flush would leave
// it dangling.
#include "cpu/block_lookup.h"

#include "core/game.h"
#include "core/memory.h"
#include "cpu/block_index.h"
#include "cpu/code_cache.h"
#include "cpu/guest_state.h"
#include "cpu/immediate_pool.h"
#include "cpu/translators.h"

#include <cstdio>

Translated translated[2];

namespace {

// One lookup translates this much ahead of need. With no bound, a game whose reachable code is larger than a
// cache would fill it at every miss.
constexpr s32 LOOK_AHEAD_WORDS = 16 * KB / sizeof(u32);
constexpr u32 MAX_LINKS = 4 * MAX_BLOCK_EXITS;

// The exits, of all the blocks that the running lookup has translated, that lead to other blocks.
BranchPatch outside_list[MAX_LINKS];
u32 outside_count;

void link_inside(const Block& block)
{
    for (const BranchPatch& branch : block.branches()) {
        // A link inside the block leads to no other, which may still be forgotten alone.
        if (const u32* code = block.host_code_at(branch.target))
            Assembler::link(branch.word, code);
        else if (branch.linkable)
            outside_list[outside_count++] = branch;
    }
}

// Returns null, and leaves no trace, when the block does not fit in what is left of its cache.
const u32* translate(CodeAddress start, CacheKind kind, u32 max_instructions)
{
    const CodeCache& cache = code_cache(kind);
    if (cache.cursor > cache.limit() || index_is_full(kind))
        return nullptr;

    u32* const entry = cache.cursor + block_header_words(kind);
    Block block(start, max_instructions, entry, cache.limit());
    const bool done =
        start.set == InstructionSet::Arm ? translate_arm_block(block) : translate_thumb_block(block);
    const PlaceRun unused = done ? block.unused_pool_places() : block.taken_pool_places();
    give_back_pool_slots(unused.first, unused.count);
    if (!done)
        return nullptr;

    cache.cursor = block.code.here();
    Translated& counts = translated[u32(start.set)];
    counts.instructions += block.instruction_count();
    counts.host_bytes += (block.code.here() - entry) * sizeof(u32);
    add_block(start, block.end_address(), entry, block.literals(),
              {block.is_rewritten(), block.used_pool_places(), block.may_be_kept()});
    link_inside(block);
    return entry;
}

// A block that is too long even for an empty cache is cut shorter.
const u32* translate_making_room(CodeAddress start, CacheKind kind)
{
    const CodeCache& cache = code_cache(kind);
    u32 max_instructions = MAX_BLOCK_INSTRUCTIONS;
    while (true) {
        if (const u32* code = translate(start, kind, max_instructions))
            return code;
        if (cache.is_empty())
            max_instructions /= 2;
        else
            cache.flush();
    }
}

// The list grows while it is worked through, nearest blocks first. Work RAM holds data as well as code, so
// there nothing is translated before it runs: the other exits link when they are first taken.
void link_outside(CacheKind kind)
{
    const CodeCache& cache = code_cache(kind);
    const u32* const first = cache.cursor;
    bool looking_ahead = kind != CACHE_RAM;
    for (u32 index = 0; index < outside_count; ++index) {
        const BranchPatch branch = outside_list[index];
        const u32* code = is_linkable(branch.target) ? find_block(branch.target) : nullptr;
        if (!code && looking_ahead) {
            code = translate(branch.target, kind, MAX_BLOCK_INSTRUCTIONS);
            looking_ahead = code && cache.cursor - first < LOOK_AHEAD_WORDS &&
                            outside_count + MAX_BLOCK_EXITS <= MAX_LINKS;
        }
        if (code) {
            Assembler::link(branch.word, code);
            note_link_to(branch.target);
        } else {
            route_through_link_slot(kind, branch.word, branch.target.address);
        }
    }
    outside_count = 0;
}

const u32* translate_and_link(CodeAddress start, CacheKind kind)
{
    const u32* const code = translate_making_room(start, kind);
    link_outside(kind);
    publish({code, code_cache(kind).cursor});
    return code;
}

void report_bad_jump(u32 address)
{
    std::printf("bad jump %x (%x) (%x)\n", address, guest_slot(SLOT_PC), 0);
    std::fflush(stdout);
    bad_jump_resync();
}

const u32* lookup_block(CodeAddress target)
{
    const CodeAddress start = aligned(target);
    const CacheKind kind = cache_kind_of(start.address);
    if (kind == CACHE_NONE) {
        report_bad_jump(start.address);
        return nullptr;
    }

    const u32* code = find_block(start);
    if (!code && kind == CACHE_RAM && is_rewritten_ram_code(start.address))
        code = revive_block(start);
    if (!code)
        code = translate_and_link(start, kind);
    code_was_flushed = false;
    code_was_discarded = false;

    if (kind == CACHE_BIOS)
        bios_map_readable();
    else
        bios_map_protected();
    return running_copy(code);
}

} // namespace

const u32* lookup_arm_block(u32 address)
{
    return lookup_block({address, InstructionSet::Arm});
}

const u32* lookup_thumb_block(u32 address)
{
    return lookup_block({address, InstructionSet::Thumb});
}
