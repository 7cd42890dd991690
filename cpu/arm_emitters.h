// One emitter for each form of ARM instruction. They ignore its condition, which the translator tests.
#pragma once

#include "cpu/arm_insn.h"
#include "cpu/block.h"

// arm_alu.cpp
void emit_data_processing(Block& block, ArmInsn insn);
void emit_multiply(Block& block, ArmInsn insn);
void emit_long_multiply(Block& block, ArmInsn insn);

// arm_control.cpp
void emit_branch(Block& block, ArmInsn insn);
void emit_branch_exchange(Block& block, ArmInsn insn);
void emit_status_read(Block& block, ArmInsn insn);
void emit_status_write(Block& block, ArmInsn insn);

// arm_transfer.cpp
void emit_single_transfer(Block& block, ArmInsn insn);
void emit_halfword_transfer(Block& block, ArmInsn insn);
void emit_swap(Block& block, ArmInsn insn);

// arm_block_transfer.cpp
void emit_block_transfer(Block& block, ArmInsn insn);
