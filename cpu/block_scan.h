// The first pass of a translation: reads guest code up to the end of its block, and finds the instructions
// on which the block's own branches land.
#pragma once

#include "cpu/code_address.h"

#include <optional>
#include <span>

constexpr u32 MAX_BLOCK_INSTRUCTIONS = 8192;
constexpr u32 MAX_BLOCK_EXITS = 256;

struct InsnRecord {
    u32 address;
    u32 word;
    bool is_branch_target;
    bool nz_free;         // from its access on, the guest sets N and Z again before it reads them
    const u32* host_code; // filled in by the second pass
};

// What an instruction does with the N and Z flags, as far as the guest code after it is concerned.
struct NzUse {
    bool reads = false; // or may leave the block, after which anything may read them
    bool sets = false;  // both, whatever they were
};

// What an instruction does to the flow of control.
struct Flow {
    bool ends = false; // the next instruction is not expected to follow it
    std::optional<CodeAddress> target = {};
};

// At least one instruction and at most `max_instructions`. The records last until the next scan.
std::span<InsnRecord> scan_block(CodeAddress start, u32 max_instructions);

// The word at `address`, where the block that starts at `start` may load it once and for all. That is a word
// of the BIOS or the cartridge, from code there, or one of work RAM that lies after the block's start in the
// same mirror, which the block must then count as its own, so that a store over it throws the block away.
std::optional<u32> literal_word(CodeAddress start, u32 address);
