// The numbers that the stubs and the C++ behind them must agree on. They are macros because the assembler
// reads this file too.
#pragma once

// The host frame. Translated code runs with sp at its start; the register file is its last part.
#define FRAME_REGISTER_FILE 0x400
#define FRAME_SIZE 0x500

// The jump cache is indexed by the bits of a key from bit 1 up.
#define JUMP_CACHE_BITS 12
#define JUMP_ENTRY_SHIFT 4
#define JUMP_KEY_THUMB 1
#define JUMP_KEY_ARM 2
