// Routines written anew. A mixer may write the loop of each voice in turn in one place, in a few shapes that
// differ only in their pooled immediates. The translation of a shape that recurs there is kept while other
// code is in its place, and runs again once the code has that shape again. Keeping nothing else leaves the
// space of a routine that never repeats to the next one.
#pragma once

#include "cpu/numbered_blocks.h"

// Notes the shape of a block of rewritten code that may be kept, from the guest code now at its place.
void store_shape(NumberedBlock& block);

// A block that has just been forgotten is kept if a translation of its shape was forgotten there before. It
// takes the place of the kept shape used longest ago when there are too many, there or in all.
void keep_if_recurring(u32 number);

// A forgotten block that nothing links to and that is not kept will not run again: its shape and its places
// in the immediate pool are given back.
void give_back_places(NumberedBlock& block);

void forget_kept_shapes();
