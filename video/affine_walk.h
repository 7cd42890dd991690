// The straight path that a screen line takes through a rotated or scaled image: a background, a bitmap or a
// sprite.
#pragma once

#include "video/registers.h"

struct ColumnRun {
    unsigned start, end;
};

// Positions are unsigned, so they wrap, and one comparison finds a texel off either edge of the image.
struct AffineWalk {
    u32 u0, v0; // the position under screen column 0
    s32 pa, pc; // the step to the next column

    u32 u(unsigned x) const { return (u0 + x * pa) >> AFFINE_FRACTION_BITS; }
    u32 v(unsigned x) const { return (v0 + x * pc) >> AFFINE_FRACTION_BITS; }

    // A straight line crosses a rectangle once at most, so the columns inside the image are one run.
    ColumnRun run_inside(u32 width, u32 height, unsigned start, unsigned end) const;

    // Calls `visit(x, u, v)` for each column. Without rotation the work on v is done once, outside the loop.
    template <class Visit>
    [[gnu::always_inline]] void for_each_texel(ColumnRun run, Visit visit) const
    {
        if (pc == 0) {
#pragma GCC unroll 4
            for (unsigned x = run.start; x < run.end; x++)
                visit(x, u(x), v(0));
        } else {
#pragma GCC unroll 4
            for (unsigned x = run.start; x < run.end; x++)
                visit(x, u(x), v(x));
        }
    }
};

// The walk of the current line through BG2 or BG3.
AffineWalk background_walk(unsigned bg);
