// Plain compressors for the formats that the BIOS unpacks. Each result opens with its header.
#pragma once

#include "tests/support/files.h"

Bytes pack_lz77(const Bytes& plain);
Bytes pack_run_lengths(const Bytes& plain);
Bytes pack_differences(const Bytes& plain, u32 unit_bytes);

// Symbols of 4 or 8 bits; at least 2 and at most 64 different ones.
Bytes pack_huffman(const Bytes& plain, u32 symbol_bits);
