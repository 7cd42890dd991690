#include "demo/best_score.h"

#include "demo/runtime/cartridge.h"

namespace {

// The score is followed by its complement, which memory that was never written does not match.
constexpr u32 SCORE_OFFSET = 0;
constexpr u32 CHECK_OFFSET = 4;

u32 load_word(u32 offset)
{
    u32 word = 0;
    for (u32 i = 0; i < 4; i++)
        word |= sram(offset + i) << 8 * i;
    return word;
}

void store_word(u32 offset, u32 word)
{
    for (u32 i = 0; i < 4; i++)
        sram(offset + i) = word >> 8 * i;
}

} // namespace

u32 best_score_load()
{
    const u32 score = load_word(SCORE_OFFSET);
    return load_word(CHECK_OFFSET) == ~score ? score : 0;
}

void best_score_store(u32 score)
{
    store_word(SCORE_OFFSET, score);
    store_word(CHECK_OFFSET, ~score);
}
