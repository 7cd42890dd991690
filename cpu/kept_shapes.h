// Routines written anew. A mixer may write the loop of each voice in turn in one place, in a few shapes that
// differ only in their pooled immediates. The translation of a shape that recurs there is kept while other
// code is in its place, and runs again once the code has that shape again. Keeping nothing else leaves the
// space of a routine that never repeats to the next one.
#pragma once

#include "cpu/numbered_blocks.h"

// Notes the shape of a block of rewritten code that may be kept, from the guest code now at its place.
void store_shape(NumberedBlock& block);

// A block that has just been forgotten is kept if a translation of its shape was forgotten there before.
void keep_if_recurring(u32 number);

// The block's shape, and those stored after it, are no longer needed.
void drop_shapes_from(const NumberedBlock& block);

void forget_kept_shapes();
