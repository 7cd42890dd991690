// The immediates of ARM code that the game writes anew. A routine that a mixer writes before each call, with
// the volume and step of a voice in its instructions, differs from call to call only there. Its translation
// loads such immediates from this pool, off the pages of host code, so that it stays the same host code: an
// emulated host need not translate it again, and a translation kept from an earlier call can run the new
// values once they are put here.
#pragma once

#include "cpu/arm_insn.h"

#include <cstdint>

// Whether translated code of this kind loads the instruction's immediate from the pool. The flags must not
// depend on it beyond the arithmetic that a register operand gets too, nor the flow.
[[gnu::always_inline]] inline bool has_pooled_immediate(ArmInsn insn)
{
    // Most instructions are ruled out by their class alone: this is asked of every word of a shape.
    constexpr u32 IMMEDIATE_CLASS = 0x0E000000, DATA_PROCESSING_IMMEDIATE = 0x02000000;
    if ((insn.word & IMMEDIATE_CLASS) != DATA_PROCESSING_IMMEDIATE)
        return false;
    const AluOp op = insn.alu_op();
    const bool carry_from_immediate =
        insn.flags() == Flags::Set &&
        (op <= AluOp::Eor || (op >= AluOp::Tst && op <= AluOp::Teq) || op >= AluOp::Orr);
    return insn.form() == ArmForm::DataProcessing && insn.rd() != GUEST_PC && !carry_from_immediate;
}

// A translated word with its pooled immediate left out: two translations of the same shape differ only in
// what they load from the pool.
[[gnu::always_inline]] inline u32 code_shape(InstructionSet set, u32 word)
{
    return set == InstructionSet::Arm && has_pooled_immediate({0, word}) ? word & ~0xFFFu : word;
}

// The first of `count` places in a row for the immediates of one block, or nothing when the pool has no run
// that long. A block gives its places back when it will not run again.
std::optional<u32> take_pool_slots(u32 count);
void give_back_pool_slots(u32 first, u32 count);
void clear_pool();

// The place at `first` plus `index`.
u32& pool_slot(u32 first, u32 index);

// Whether a load from `address` is one of the pool's.
bool is_pool_slot(uintptr_t address);
