// The Thumb instructions that compute in registers. Each has an ARM twin that sets the flags the same way.
#include "cpu/stubs.h"
#include "cpu/thumb_emitters.h"

namespace {

// The ALU operations that have no ARM operation of the same number.
enum : u32 { OP_LSL = 2, OP_LSR = 3, OP_ASR = 4, OP_ROR = 7, OP_NEG = 9, OP_MUL = 13 };

void emit_shift_by_register(Block& block, ThumbInsn insn, Shift shift)
{
    const HostReg value = block.source(insn.rd(), R0);
    const HostReg amount = block.source(insn.rs(), LR);
    block.compute(AluOp::Mov, insn.rd(), R0, Operand(value, shift, amount), Flags::Set);
}

void emit_negate(Block& block, ThumbInsn insn)
{
    const HostReg value = block.source(insn.rs(), R0);
    block.code.mov(R1, Immediate{0});
    block.compute(AluOp::Sub, insn.rd(), R1, value, Flags::Set);
}

void emit_multiply(Block& block, ThumbInsn insn)
{
    const HostReg m = block.source(insn.rd(), R1);
    const HostReg s = block.source(insn.rs(), R0);
    const HostReg d = block.destination(insn.rd());
    block.code.multiply({.flags = Flags::Set}, d, m, s);
    block.write_guest(insn.rd(), d);
}

// A move does not read its destination.
HostReg first_operand(Block& block, AluOp op, u32 guest)
{
    return is_move(op) ? R0 : block.source(guest, R1);
}

} // namespace

// LSL, LSR, ASR Rd, Rs, #imm5
void emit_shift_by_immediate(Block& block, ThumbInsn insn)
{
    const HostReg value = block.source(insn.rs(), LR);
    block.compute(AluOp::Mov, insn.rd(), R0, Operand(value, insn.shift(), insn.imm5()), Flags::Set);
}

// ADD, SUB Rd, Rs, Rn or #imm3
void emit_add_subtract(Block& block, ThumbInsn insn)
{
    const HostReg n = block.source(insn.rs(), R1);
    const Operand operand = insn.has_imm3() ? Operand(Immediate{insn.imm3()}) : block.source(insn.rn(), R0);
    block.compute(insn.subtracts() ? AluOp::Sub : AluOp::Add, insn.rd(), n, operand, Flags::Set);
}

// MOV, CMP, ADD, SUB Rd, #imm8
void emit_immediate_operation(Block& block, ThumbInsn insn)
{
    constexpr AluOp OPERATIONS[] = {AluOp::Mov, AluOp::Cmp, AluOp::Add, AluOp::Sub};
    const AluOp op = OPERATIONS[insn.immediate_operation()];
    const HostReg n = first_operand(block, op, insn.rd_high());
    block.compute(op, insn.rd_high(), n, Immediate{insn.imm8()}, Flags::Set);
}

// The sixteen operations on Rd and Rs.
void emit_alu_operation(Block& block, ThumbInsn insn)
{
    switch (insn.alu_operation()) {
    case OP_LSL: return emit_shift_by_register(block, insn, Shift::Lsl);
    case OP_LSR: return emit_shift_by_register(block, insn, Shift::Lsr);
    case OP_ASR: return emit_shift_by_register(block, insn, Shift::Asr);
    case OP_ROR: return emit_shift_by_register(block, insn, Shift::Ror);
    case OP_NEG: return emit_negate(block, insn);
    case OP_MUL: return emit_multiply(block, insn);
    }
    const AluOp op = AluOp(insn.alu_operation());
    const HostReg n = first_operand(block, op, insn.rd());
    const HostReg m = block.source(insn.rs(), R0);
    block.compute(op, insn.rd(), n, m, Flags::Set);
}

// ADD, CMP, MOV Rd, Rs, on any of the sixteen registers.
void emit_high_operation(Block& block, ThumbInsn insn, AluOp op)
{
    const HostReg n = is_move(op) ? R0 : block.source(insn.any_rd(), R0, insn.pc());
    const HostReg m = block.source(insn.any_rs(), R1, insn.pc());
    if (insn.any_rd() != GUEST_PC || is_test(op))
        return block.compute(op, insn.any_rd(), n, m, Flags::Keep);
    block.code.alu(op, R0, n, m);
    block.jump_exit(stub_jump_thumb);
}

// ADD Rd, PC, #imm8 * 4
void emit_address_from_pc(Block& block, ThumbInsn insn)
{
    const HostReg d = block.destination(insn.rd_high());
    block.code.load_constant(d, insn.word_aligned_pc() + 4 * insn.imm8());
    block.write_guest(insn.rd_high(), d);
}

// ADD Rd, SP, #imm8 * 4
void emit_address_from_sp(Block& block, ThumbInsn insn)
{
    block.read_guest(R0, GUEST_SP);
    block.compute(AluOp::Add, insn.rd_high(), R0, words(insn.imm8()), Flags::Keep);
}

// ADD, SUB SP, #imm7 * 4
void emit_adjust_sp(Block& block, ThumbInsn insn)
{
    block.read_guest(R0, GUEST_SP);
    block.compute(insn.lowers_sp() ? AluOp::Sub : AluOp::Add, GUEST_SP, R0, words(insn.imm7()), Flags::Keep);
}
