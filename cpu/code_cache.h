// The three translation caches, which hold the host code of work RAM, the cartridge and the BIOS. They are
// only appended to, until a flush (cpu/cache_flush.h) empties one whole; but work RAM's takes back the space
// of the blocks it has forgotten last, when nothing links to them.
//
// Code is written and linked in the caches, but runs from a copy of them, into which `publish` moves only the
// words that differ. A routine that a game writes anew in the same place translates mostly to the same words
// as before; and an emulated host must translate again every page of code that is written to. New code, where
// that is sound, goes through a second mapping of the copy, which the emulated host does not watch; and exits
// are linked in slots on pages of their own, rather than in code that has run.
#pragma once

#include "cpu/code_address.h"

#include <span>

struct CodeCache {
    // One guest instruction and the exit that closes its block always fit in this.
    static constexpr u32 MARGIN_WORDS = 4 * KB / sizeof(u32);

    std::span<u32> words;
    u32*& cursor; // the next free word
    void (*flush)();

    bool is_empty() const { return cursor == words.data(); }

    // A translation that has passed this point has filled the cache.
    const u32* limit() const { return words.data() + words.size() - MARGIN_WORDS; }
};

const CodeCache& code_cache(CacheKind kind);

// Where a word of a cache runs.
u32* running_copy(const u32* word);

// Makes new code, which must be finished, ready to run.
void publish(std::span<const u32> code);

// Points a branch of code that runs at other code that runs, in the same cache, or makes it call a stub.
void link_running_branch(u32* branch, const u32* destination);
void call_from_running_branch(u32* branch, void (*stub)());

// Points an exit of code not yet published at a link slot for `target`, where the exit is linked when it is
// first taken. It stays as it is when the cache has no slot left.
void route_through_link_slot(CacheKind kind, u32* exit, u32 target);

// Counts a sample of the exits that run often, at the one whose link is `link`, and links it in place when it
// goes through a slot and runs often enough.
void sample_exit(u32* link);

// The link slots that a cache has given out since its last flush, each a branch and the target's address.
constexpr u32 LINK_SLOT_WORDS = 2;
std::span<const u32> link_slots(CacheKind kind);

// How many times the cache has been flushed since the program started.
u32 cache_flushes(CacheKind kind);

bool make_caches_executable();

// Set by every flush and cleared by every lookup.
extern bool code_was_flushed;

// Set by every flush and every discard of blocks (cpu/cache_flush.h), and cleared by every lookup. While it
// is set, the block that was running may be dead.
extern "C" bool code_was_discarded;

// Whether the word, of a copy that runs, is in a block that has been thrown away. Such a block's code is
// still there, and is whole but for its first two words, unless its cache was flushed or its space reused.
bool is_dead_code(const u32* running_word);
