// Data processing and multiplies. Each becomes the same host instruction with other register numbers, which
// gets the flags right for nothing.
#include "cpu/arm_emitters.h"
#include "cpu/immediate_pool.h"
#include "cpu/stubs.h"

namespace {

// The scratch registers here, R0 and LR, stay clear of R1, where the caller may already hold Rn.
Operand second_operand(Block& block, ArmInsn insn)
{
    if (insn.has_immediate()) {
        if (block.is_rewritten() && has_pooled_immediate(insn))
            return block.pooled_immediate(R0, insn.immediate());
        return insn.immediate();
    }
    // With a constant shift r15 reads as the instruction's address plus 8, with a register shift
    // as plus 12: at 0x8000, that is 0x8008 or 0x800C.
    if (!insn.shifts_by_register())
        return {block.source(insn.rm(), R0, insn.pc()), insn.shift(), insn.shift_amount()};
    const HostReg amount = block.source(insn.rs(), LR);
    return {block.source(insn.rm(), R0, insn.late_pc()), insn.shift(), amount};
}

} // namespace

void emit_data_processing(Block& block, ArmInsn insn)
{
    const AluOp op = insn.alu_op();
    // MOV and MVN have no first operand, so R0 merely fills the argument.
    const HostReg n = is_move(op) ? R0 : block.source(insn.rn(), R1, insn.pc());
    const Operand operand = second_operand(block, insn);
    // A test has no result, so 15 in its Rd field does not make it a jump.
    if (insn.rd() != GUEST_PC || is_test(op))
        return block.compute(op, insn.rd(), n, operand, insn.flags());

    // A result meant for r15 goes to R0, for the exit to use as its target. With the S bit the
    // instruction is an exception return.
    block.code.alu(op, R0, n, operand, insn.flags());
    if (insn.flags() == Flags::Set)
        block.exception_return_exit();
    else
        block.jump_exit(stub_jump_arm);
}

// MUL, MLA
void emit_multiply(Block& block, ArmInsn insn)
{
    const MultiplyMode mode = insn.multiply_mode();
    const HostReg m = block.source(insn.rm(), R0);
    const HostReg s = block.source(insn.rs(), R1);
    const HostReg addend = mode.accumulate ? block.source(insn.rd_low(), R2) : R0;
    const HostReg d = block.destination(insn.rd_high());
    block.code.multiply(mode, d, m, s, addend);
    block.write_guest(insn.rd_high(), d);
}

// UMULL, UMLAL, SMULL, SMLAL
void emit_long_multiply(Block& block, ArmInsn insn)
{
    const MultiplyMode mode = insn.multiply_mode();
    const HostReg m = block.source(insn.rm(), R2);
    const HostReg s = block.source(insn.rs(), LR);
    // The factors may take R2 and LR, so the halves of the result fall back on R0 and R1.
    const HostReg low = block.destination(insn.rd_low(), R0);
    const HostReg high = block.destination(insn.rd_high(), R1);
    // The product is added to the old 64-bit value in place, so both halves must be loaded before
    // the multiply.
    if (mode.accumulate) {
        block.read_guest(low, insn.rd_low());
        block.read_guest(high, insn.rd_high());
    }
    block.code.multiply_long(mode, low, high, m, s);
    block.write_guest(insn.rd_low(), low);
    block.write_guest(insn.rd_high(), high);
}
