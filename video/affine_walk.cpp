/*
 * Finds which screen columns of a line fall inside an image, and builds a background's walk from
 * its reference point and step registers.
 */
#include "video/affine_walk.h"

#include "core/memory.h"
#include "video/video.h"

ColumnRun AffineWalk::run_inside(u32 width, u32 height, unsigned start, unsigned end) const
{
    // Without rotation v is the same in every column, so one test can rule out the whole line.
    if (pc == 0 && v(0) >= height)
        return {end, end};

    const auto inside = [&](unsigned x) { return u(x) < width && v(x) < height; };
    // Halving needs a column known to be inside, so the first is sought one by one.
    while (start < end && !inside(start))
        start++;

    // From there on the columns are inside up to some point and outside after it, which halving finds.
    for (unsigned known_inside = start; known_inside + 1 < end;) {
        // `known_inside` stays inside and `end` stays past the run, until they are neighbours.
        const unsigned middle = (known_inside + end) / 2;
        if (inside(middle))
            known_inside = middle;
        else
            end = middle;
    }
    return {start, end};
}

AffineWalk background_walk(unsigned bg)
{
    const unsigned index = bg - FIRST_AFFINE_BG;
    return {
        .u0 = u32(affine_ref_x[index]),
        .v0 = u32(affine_ref_y[index]),
        .pa = s16(io16(REG_BG2PA + index * BG_AFFINE_REG_STRIDE)),
        .pc = s16(io16(REG_BG2PC + index * BG_AFFINE_REG_STRIDE)),
    };
}
