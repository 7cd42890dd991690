// Running the guest.
#pragma once

#include "core/types.h"

// Runs the guest from the program counter of the register file, with `budget` cycles to the first event.
// Returns when the host has ended the guest or the guest has made a bad jump. The register file is complete
// and reachable through `register_file_ptr` before the call, inside every hand-off, and after the return.
void enter_translated_code(u32 budget);
