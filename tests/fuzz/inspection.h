// The sanitizers see neither translated code nor the stubs. What those could have damaged is looked at here,
// with failed expectations for whatever is wrong.
#pragma once

#include "tests/support/files.h"

// Every word in the translation caches is of a form that cannot reach outside the emulator's own memory.
void inspect_translations();

// The page maps lead where they should, what the guest cannot write is unchanged, and so are the bytes next
// to what it can. Empties the translation caches.
void inspect_memory(const Bytes& cartridge);
