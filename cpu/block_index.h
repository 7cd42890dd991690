// Which blocks have been translated, and where their host code is. Cartridge blocks hang in a hash table.
// Blocks of work RAM and of the BIOS are numbered, and found through the code tag of their first halfword.
#pragma once

#include "cpu/code_address.h"
#include "cpu/place_runs.h"

#include <optional>
#include <span>

// The block's code in its cache, or null when it has not been translated. Code must be possible there.
const u32* find_block(CodeAddress start);

// The words that the index needs in the cache, in front of each block's code.
u32 block_header_words(CacheKind kind);

bool index_is_full(CacheKind kind);

// What the translation of code that the game has written over before says of itself: which places of the
// pool its immediates take, and whether it may be kept for its shape while other code is in its place.
struct RewrittenCode {
    bool rewritten = false;
    PlaceRun slots;
    bool may_be_kept = false;
};

// Records the translation of the guest code from `start` up to `end`, which took the words at `literals` (in
// the first mirror) as constants. In work RAM all of them are tagged, so that stores notice when they
// overwrite them.
void add_block(CodeAddress start, u32 end, u32* code, std::span<const u32> literals = {},
               RewrittenCode rewritten = {});

// The most instructions of a block that is kept for its shape.
constexpr u32 MAX_KEPT_INSTRUCTIONS = 256;

// The translation kept for the code that now starts there, if that code has its shape: it is known again,
// with the code's immediates in its pool places. Null where there is none.
const u32* revive_block(CodeAddress start);

void forget_blocks(CacheKind kind);

// A branch of translated code has been pointed at the block that starts there, if there is one.
void note_link_to(CodeAddress start);

struct ForgottenBlock {
    CodeAddress start;
    u32* code;
    bool linked; // since it was translated
};

// Forgets the blocks of work RAM that hold a halfword from `start` up to `end`, which lie in one work RAM.
// The tags stay on what other blocks hold. Returns the blocks forgotten, or nothing when there are too many
// to keep track of.
std::optional<std::span<const ForgottenBlock>> forget_ram_code(u32 start, u32 end);

// Whether a store has changed the word at this address of work RAM since the last flush, while translated
// code held it as code or as a literal. Code there is likely to be written and translated again, and a
// literal there is a variable.
bool is_rewritten_ram_code(u32 address);

// Whether branches may be linked to the block that starts there, or to the code there when it has none yet.
// Those into and out of code that the game writes over go through the jump cache, so that forgetting and
// reviving its blocks writes no host code that has run.
bool is_linkable(CodeAddress target);

// Gives back the numbers of the blocks translated last, as far as they are forgotten and nothing links to
// them. Returns the code of the first of them, from which the cache may be written again, or null.
u32* drop_forgotten_tail();

// Whether a word of the work-RAM cache belongs to a block that has been forgotten since the last flush.
bool is_forgotten_ram_code(const u32* word);
