// The numbers that the stubs and the C++ behind them must agree on. They are macros because the assembler
// reads this file too.
#pragma once

// The host frame. Translated code runs with sp at its start; the register file is its last part.
#define FRAME_REGISTER_FILE 0x400
#define FRAME_SLOT(slot) (FRAME_REGISTER_FILE + 4 * (slot))
#define FRAME_PC FRAME_SLOT(15)
#define FRAME_CPSR FRAME_SLOT(20)
#define FRAME_SIZE FRAME_SLOT(64)
// After the four words of a stub's call: the page maps, for the blocks that make their own accesses.
#define FRAME_READ_PAGE_MAP 0x10
#define FRAME_WRITE_PAGE_MAP 0x14

#define STUB_THUMB_BIT 0x20

#define STUB_PAGE_SHIFT 15
#define STUB_PAGE_INDEX_BITS 13
#define STUB_TAG_DISTANCE 0x8000
#define STUB_ALERT_CODE_WRITTEN 2

// The jump cache is indexed by the bits of a key from bit 1 up, with the bits above them folded in: no two
// halfwords of internal work RAM share an entry, and nor do those 32 KB apart in external work RAM.
#define JUMP_CACHE_BITS 14
#define JUMP_CACHE_FOLD JUMP_CACHE_BITS
#define JUMP_ENTRY_SHIFT 4
#define JUMP_ENTRY_KEY 0
#define JUMP_ENTRY_CODE 4
#define JUMP_ENTRY_BIOS_PAGE 8
#define JUMP_KEY_THUMB 1
#define JUMP_KEY_ARM 2
