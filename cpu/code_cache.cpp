#include "cpu/code_cache.h"

#include "core/overload.h"
#include "cpu/arm_insn.h"
#include "cpu/assembler.h"
#include "cpu/block_index.h"
#include "cpu/cache_flush.h"
#include "cpu/jump_cache.h"
#include "cpu/stubs.h"
#include "cpu/tarn_port.h"

#include <algorithm>
#include <bitset>
#include <cstdint>

bool code_was_flushed;
bool code_was_discarded;

namespace {

u32 flush_counts[CACHE_NONE];

// The caches of work RAM and the BIOS hold the code of all of their memory at once, were it all Thumb code.
// The demo and the benchmark's guests take at most this many bytes of host code for a Thumb instruction (34
// since blocks make their own loads and stores wherever the page maps serve them).
constexpr u32 HOST_BYTES_PER_THUMB_INSTRUCTION = 35;

// The cartridge's holds only part of a large game's code. The longest host code for an ARM instruction has
// grown by half with the loads and stores made in place (to 61 bytes from 40), and so has the cache.
constexpr u32 ROM_CODE_CACHE_SIZE = 6 * MB;

constexpr u32 code_cache_size(u32 memory_size)
{
    return memory_size / 2 * HOST_BYTES_PER_THUMB_INSTRUCTION;
}

// An exit whose target has no code when its block is made branches to a slot of its own: a call of the stub
// that links it, and the target's address. The link is made in the slot, so that no code that has run is
// written. The largest program measured took a slot for each 770 bytes of host code.
constexpr u32 CACHE_BYTES_PER_LINK_SLOT = 256;

constexpr u32 link_slot_words(u32 cache_words)
{
    return cache_words * sizeof(u32) / CACHE_BYTES_PER_LINK_SLOT * LINK_SLOT_WORDS;
}

constexpr u32 RAM_CACHE_WORDS = code_cache_size(EWRAM_SIZE + IWRAM_SIZE) / sizeof(u32);
constexpr u32 ROM_CACHE_WORDS = ROM_CODE_CACHE_SIZE / sizeof(u32);
constexpr u32 BIOS_CACHE_WORDS = code_cache_size(BIOS_SIZE) / sizeof(u32);

struct CacheStorage {
    u32 ram_code_cache[RAM_CACHE_WORDS];
    u32 rom_code_cache[ROM_CACHE_WORDS];
    u32 bios_code_cache[BIOS_CACHE_WORDS];

    // On pages that hold no code: there, linking makes an emulated host translate again only slots.
    alignas(HOST_PAGE_SIZE) u32 ram_link_slots[link_slot_words(RAM_CACHE_WORDS)];
    u32 rom_link_slots[link_slot_words(ROM_CACHE_WORDS)];
    u32 bios_link_slots[link_slot_words(BIOS_CACHE_WORDS)];
};

CacheStorage written;

// Static, to be within a branch's reach of the stubs, and on pages that it shares with no variable.
alignas(HOST_PAGE_SIZE) u32 running[sizeof(CacheStorage) / sizeof(u32)];

u32* ram_cache_cursor = written.ram_code_cache;
u32* rom_cache_cursor = written.rom_code_cache;
u32* bios_cache_cursor = written.bios_code_cache;
u32* ram_slot_cursor = written.ram_link_slots;
u32* rom_slot_cursor = written.rom_link_slots;
u32* bios_slot_cursor = written.bios_link_slots;

u32* written_copy(const u32* running_word)
{
    return reinterpret_cast<u32*>(&written) + (running_word - running);
}

// In the order of CacheKind.
constexpr CodeCache CACHES[] = {
    {written.ram_code_cache, ram_cache_cursor, flush_ram_cache},
    {written.rom_code_cache, rom_cache_cursor, flush_rom_cache},
    {written.bios_code_cache, bios_cache_cursor, flush_bios_cache},
};

// The budget runs out at an exit about as often as the exit is taken, so where it does is a sample of the
// exits that run often. An exit that goes through a linked slot, and is sampled this many times within so
// many samples of all exits, is linked in place: an emulated host then translates its page again once, rather
// than look up both the slot and its target each time it is taken. Every other exit on that page that goes
// through a linked slot is linked in place with it, at no further cost.
constexpr u32 SAMPLES_TO_LINK_IN_PLACE = 4;
constexpr u32 SAMPLE_WINDOW = 512;

struct SlotUse {
    u32* exit;        // the exit's branch to the slot, in the running copy
    u32 window_start; // the number of the first sample of the exit in its window
    u32 samples;
};

SlotUse ram_slot_uses[std::size(written.ram_link_slots) / LINK_SLOT_WORDS];
SlotUse rom_slot_uses[std::size(written.rom_link_slots) / LINK_SLOT_WORDS];
SlotUse bios_slot_uses[std::size(written.bios_link_slots) / LINK_SLOT_WORDS];
u32 samples_taken;

struct LinkSlots {
    std::span<u32> words;
    u32*& cursor; // the next free slot
    std::span<SlotUse> uses;

    SlotUse& use_of(const u32* slot) const { return uses[(slot - words.data()) / LINK_SLOT_WORDS]; }
};

constexpr LinkSlots LINK_SLOTS[] = {
    {written.ram_link_slots, ram_slot_cursor, ram_slot_uses},
    {written.rom_link_slots, rom_slot_cursor, rom_slot_uses},
    {written.bios_link_slots, bios_slot_cursor, bios_slot_uses},
};

bool contains(std::span<u32> words, const u32* word)
{
    return word >= words.data() && word < words.data() + words.size();
}

// Under an emulated host, a page of host code that has run is watched: a write to it makes the host drop all
// it has translated of the page, and translate that again as it runs. New code is mostly written just after
// code that has run, so it goes through a second view of the running copy, which nothing watches, wherever
// that is sound: past all that its cache has published since its last flush, which nothing has run, and on a
// page written through the first view since that flush, which made the host drop what it kept of the code
// that was there before.
class SecondView {
public:
    // Writes a word of the running copy, which is fresh from `fresh` on.
    void write(u32* word, u32 value, const u32* fresh)
    {
        const u32 page = page_of(word);
        if (view && word >= fresh && !holds_old_code[page]) {
            view[word - running] = value;
        } else if (*word != value) {
            *word = value;
            holds_old_code[page] = false;
        }
    }

    // The pages from `first` up to `end` hold code that was flushed.
    void flush(const u32* first, const u32* end)
    {
        for (u32 page = page_of(first); page < page_of(end); ++page)
            holds_old_code[page] = true;
    }

private:
    static constexpr u32 PAGES = sizeof running / HOST_PAGE_SIZE;
    static_assert(sizeof running % HOST_PAGE_SIZE == 0);

    static u32 page_of(const u32* word) { return (word - running) * sizeof(u32) / HOST_PAGE_SIZE; }

    // Made before anything is published.
    u32* const view = static_cast<u32*>(cache_map_twice(running, sizeof running));
    std::bitset<PAGES> holds_old_code;
};

SecondView second_view;

// For each cache, the end of what it has published since its last flush, in the running copy, of its code and
// of its link slots.
const u32* published_code_end[CACHE_NONE];
const u32* published_slot_end[CACHE_NONE];

const u32*& published_end_of(const u32* word)
{
    for (const CacheKind kind : {CACHE_RAM, CACHE_ROM}) {
        if (contains(CACHES[kind].words, word))
            return published_code_end[kind];
        if (contains(LINK_SLOTS[kind].words, word))
            return published_slot_end[kind];
    }
    return contains(CACHES[CACHE_BIOS].words, word) ? published_code_end[CACHE_BIOS]
                                                    : published_slot_end[CACHE_BIOS];
}

// The processor may have fetched this far beyond the last block.
constexpr u32 PREFETCH_BYTES = 256;

// Code that ran from `words` is gone from the processor's caches, and written from the start again.
void empty(std::span<u32> words, u32*& cursor, const u32*& published_end)
{
    const u32 used = (cursor - words.data()) * sizeof(u32);
    cache_flush_range(running_copy(words.data()), std::min(used + PREFETCH_BYTES, words.size_bytes()));
    cursor = words.data();
    published_end = running_copy(words.data());
    second_view.flush(running_copy(words.data()), running_copy(words.data() + words.size()));
}

void flush_cache(CacheKind kind)
{
    empty(CACHES[kind].words, CACHES[kind].cursor, published_code_end[kind]);
    empty(LINK_SLOTS[kind].words, LINK_SLOTS[kind].cursor, published_slot_end[kind]);
    forget_blocks(kind);
    forget_jumps();
    code_was_flushed = true;
    code_was_discarded = true;
    ++flush_counts[kind];
    work_owed += WORK_PER_CACHE_FLUSH;
}

// A branch already linked to the block's entry goes through a lookup of its address from then on. Where
// there is none, the entry is left alone: code that has run is expensive to write over on an emulated host.
void redirect_entry(const ForgottenBlock& block)
{
    forget_jumps_to(block.start, running_copy(block.code));
    if (!block.linked)
        return;
    Assembler entry(block.code);
    entry.bl(block.start.set == InstructionSet::Arm ? stub_reenter_arm : stub_reenter_thumb);
    entry.data_word(block.start.address);
    publish({block.code, entry.here()});
}

// The slot's target, where the slot is linked and `exit`, in the written copy, still branches to it: the
// exit's block may have been thrown away and its space taken again.
const u32* linked_target(const u32* exit, const u32* slot)
{
    const ArmInsn exit_branch{uintptr_t(exit), *exit};
    const ArmInsn slot_branch{uintptr_t(slot), *slot};
    const bool goes_to_slot = exit_branch.form() == ArmForm::Branch && !exit_branch.links() &&
                              exit_branch.branch_target().address == uintptr_t(slot);
    // A slot that calls a stub is not linked yet, or leads through the jump cache.
    if (!goes_to_slot || slot_branch.links())
        return nullptr;
    return reinterpret_cast<const u32*>(slot_branch.branch_target().address);
}

// Every exit on the page of `exit` that goes through a linked slot.
void link_in_place_beside(const u32* exit)
{
    const uintptr_t page = uintptr_t(exit) / HOST_PAGE_SIZE;
    for (const LinkSlots& slots : LINK_SLOTS) {
        for (const u32* slot = slots.words.data(); slot < slots.cursor; slot += LINK_SLOT_WORDS) {
            u32* const other = slots.use_of(slot).exit;
            if (uintptr_t(other) / HOST_PAGE_SIZE != page)
                continue;
            if (const u32* target = linked_target(written_copy(other), slot))
                link_running_branch(other, running_copy(target));
        }
    }
}

} // namespace

const CodeCache& code_cache(CacheKind kind)
{
    return CACHES[kind];
}

u32* running_copy(const u32* word)
{
    return running + (uintptr_t(word) - uintptr_t(&written)) / sizeof(u32);
}

void publish(std::span<const u32> code)
{
    u32* const copy = running_copy(code.data());
    const u32*& end = published_end_of(code.data());
    for (u32 index = 0; index < code.size(); ++index)
        second_view.write(copy + index, code[index], end);
    end = std::max(end, static_cast<const u32*>(copy + code.size()));
    cache_flush_span(copy, copy + code.size());
}

void route_through_link_slot(CacheKind kind, u32* exit, u32 target)
{
    const LinkSlots& slots = LINK_SLOTS[kind];
    if (u32(slots.words.data() + slots.words.size() - slots.cursor) < LINK_SLOT_WORDS)
        return;
    Assembler slot(slots.cursor);
    slot.bl(stub_link_branch);
    slot.data_word(target);
    slots.use_of(slots.cursor) = {running_copy(exit), 0, 0};
    publish({slots.cursor, slot.here()});
    Assembler::link(exit, slots.cursor);
    slots.cursor = slot.here();
}

void sample_exit(u32* link)
{
    const u32 sample = ++samples_taken;
    const u32* const exit = written_copy(link);
    // Where the exit leads if it is a branch. Most lead to code, and are done with at once: the slots of the
    // three caches lie together.
    const u32* const slot =
        reinterpret_cast<const u32*>(ArmInsn{uintptr_t(exit), *exit}.branch_target().address);
    if (slot < written.ram_link_slots || slot >= std::end(written.bios_link_slots))
        return;
    for (const LinkSlots& slots : LINK_SLOTS) {
        if (!contains(slots.words, slot) || !linked_target(exit, slot))
            continue;
        SlotUse& use = slots.use_of(slot);
        if (sample - use.window_start >= SAMPLE_WINDOW)
            use = {use.exit, sample, 0};
        if (++use.samples == SAMPLES_TO_LINK_IN_PLACE)
            link_in_place_beside(link);
        return;
    }
}

std::span<const u32> link_slots(CacheKind kind)
{
    return {LINK_SLOTS[kind].words.data(), LINK_SLOTS[kind].cursor};
}

void link_running_branch(u32* branch, const u32* destination)
{
    u32* const word = written_copy(branch);
    Assembler::link(word, written_copy(destination));
    publish({word, 1});
}

void call_from_running_branch(u32* branch, Stub stub)
{
    Assembler call(written_copy(branch));
    call.bl(stub);
    publish({call.here() - 1, 1});
}

u32 cache_flushes(CacheKind kind)
{
    return flush_counts[kind];
}

bool is_dead_code(const u32* running_word)
{
    if (code_was_flushed)
        return true;
    const CodeCache& cache = CACHES[CACHE_RAM];
    const u32* const word = written_copy(running_word);
    return contains(cache.words, word) && (word >= cache.cursor || is_forgotten_ram_code(word));
}

bool make_caches_executable()
{
    return cache_make_executable(running, sizeof running);
}

void flush_ram_cache()
{
    flush_cache(CACHE_RAM);
}

void flush_rom_cache()
{
    flush_cache(CACHE_ROM);
}

void flush_bios_cache()
{
    flush_cache(CACHE_BIOS);
}

void discard_ram_code(u32 start, u32 end)
{
    const auto forgotten = forget_ram_code(start, end);
    if (!forgotten)
        return flush_ram_cache();
    for (const ForgottenBlock& block : *forgotten)
        redirect_entry(block);
    code_was_discarded |= !forgotten->empty();
    // A routine that a game writes anew each time it calls it takes the same space each time.
    if (u32* const freed = drop_forgotten_tail())
        CACHES[CACHE_RAM].cursor = freed;
}
