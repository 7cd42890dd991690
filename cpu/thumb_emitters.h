// One emitter for each form of Thumb instruction, but for the branches, which the translator has itself.
#pragma once

#include "cpu/block.h"
#include "cpu/thumb_insn.h"

// thumb_alu.cpp
void emit_shift_by_immediate(Block& block, ThumbInsn insn);
void emit_add_subtract(Block& block, ThumbInsn insn);
void emit_immediate_operation(Block& block, ThumbInsn insn);
void emit_alu_operation(Block& block, ThumbInsn insn);
// Serves three forms, so the caller names the operation. When an ADD or MOV writes the PC, the
// result goes to `stub_jump_thumb` in place of a guest register.
void emit_high_operation(Block& block, ThumbInsn insn, AluOp op);
void emit_address_from_pc(Block& block, ThumbInsn insn);
void emit_address_from_sp(Block& block, ThumbInsn insn);
void emit_adjust_sp(Block& block, ThumbInsn insn);

// thumb_transfer.cpp
void emit_load_pc_relative(Block& block, ThumbInsn insn);
void emit_register_offset_transfer(Block& block, ThumbInsn insn);
void emit_word_transfer(Block& block, ThumbInsn insn);
void emit_byte_transfer(Block& block, ThumbInsn insn);
void emit_halfword_transfer(Block& block, ThumbInsn insn);
void emit_sp_relative_transfer(Block& block, ThumbInsn insn);
void emit_push(Block& block, ThumbInsn insn);
// A listed PC comes last, after SP and the other registers have been written, because loading it
// leaves the block.
void emit_pop(Block& block, ThumbInsn insn);
void emit_store_multiple(Block& block, ThumbInsn insn);
// The base is written back before the loads, so a base that is also in the list ends with the
// loaded value.
void emit_load_multiple(Block& block, ThumbInsn insn);
