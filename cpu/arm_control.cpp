// Branches and status-register transfers.
#include "cpu/arm_emitters.h"
#include "cpu/guest_state.h"
#include "cpu/stubs.h"

namespace {

constexpr Immediate FLAG_BITS = {0xF0, 8};

// Each of the four field bits of an MSR stands for a byte of the status register.
u32 psr_field_mask(u32 fields)
{
    u32 mask = 0;
    for (u32 field = 0; field < 4; ++field) {
        if (bit(fields, field))
            mask |= 0xFFu << 8 * field;
    }
    return mask;
}

} // namespace

// B, BL
void emit_branch(Block& block, ArmInsn insn)
{
    if (insn.links()) {
        block.code.load_constant(R0, insn.address + 4);
        block.write_guest(GUEST_LR, R0);
    }
    block.branch_exit(insn.branch_target());
}

// BX Rm
void emit_branch_exchange(Block& block, ArmInsn insn)
{
    block.read_guest(R0, insn.rm(), insn.pc());
    block.jump_exit(stub_bx_from_arm);
}

// MRS Rd, CPSR or SPSR
void emit_status_read(Block& block, ArmInsn insn)
{
    if (insn.uses_spsr()) {
        block.code.bl(stub_read_spsr);
        block.write_guest(insn.rd(), R0);
        return;
    }

    // The flags in the CPSR's slot are stale: the live ones are the host's.
    const HostReg d = block.destination(insn.rd());
    block.code.mrs(FP);
    block.read_guest(d, SLOT_CPSR);
    block.code.bic(d, d, FLAG_BITS);
    block.code.alu(AluOp::And, FP, FP, FLAG_BITS);
    block.code.orr(d, d, FP);
    block.write_guest(insn.rd(), d);
}

// MSR CPSR or SPSR, Rm or #immediate
void emit_status_write(Block& block, ArmInsn insn)
{
    if (insn.has_immediate())
        block.code.mov(R0, insn.immediate());
    else
        block.read_guest(R0, insn.rm());
    block.code.load_constant(R1, psr_field_mask(insn.status_fields()));

    if (insn.uses_spsr())
        block.code.bl(stub_write_spsr);
    else
        block.call_with_word(stub_write_cpsr, insn.address);
}
