// Runs of places in a store of fixed size, each taken for one block and given back when the block will not
// run again, in any order. The lowest run that fits is taken: a block translated again where its last
// translation gave its places back takes the same places, so its host code comes out the same words.
#pragma once

#include "core/types.h"
#include "cpu/bit_runs.h"

#include <optional>

// Places in a row, which one block has taken.
struct PlaceRun {
    u32 first = 0;
    u32 count = 0;
};

template <u32 PLACES>
class PlaceRuns {
public:
    // The first of `count` free places in a row, now taken, or nothing when no run is that long.
    std::optional<u32> take(u32 count)
    {
        if (count == 0)
            return 0;
        u32 run = 0;
        for (u32 place = 0; place < PLACES;) {
            const u32 word = used[place / WORD_BITS];
            // Whole words of places are passed over at once, where they are all taken or all free.
            if (place % WORD_BITS == 0 && (word == 0 || word == ALL_TAKEN)) {
                if (word == ALL_TAKEN) {
                    run = 0;
                } else if (run + WORD_BITS >= count) {
                    return mark(place - run, count);
                } else {
                    run += WORD_BITS;
                }
                place += WORD_BITS;
                continue;
            }
            run = word >> place % WORD_BITS & 1 ? 0 : run + 1;
            ++place;
            if (run == count)
                return mark(place - count, count);
        }
        return {};
    }

    void give_back(u32 first, u32 count) { set_bit_run(used, first, count, false); }

    void clear()
    {
        for (u32& word : used)
            word = 0;
    }

private:
    static constexpr u32 WORD_BITS = 32;
    static constexpr u32 ALL_TAKEN = ~0u;
    static_assert(PLACES % WORD_BITS == 0);

    u32 mark(u32 first, u32 count)
    {
        set_bit_run(used, first, count, true);
        return first;
    }

    u32 used[PLACES / WORD_BITS] = {};
};
