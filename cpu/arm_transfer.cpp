// Loads, stores and swaps of one value. The address is passed on as computed: alignment is the stubs' affair.
#include "cpu/arm_emitters.h"
#include "cpu/stubs.h"

namespace {

constexpr u32 SWAP_CYCLES = 3;

// d := base plus or minus the instruction's offset. `index` holds Rm, where that is the offset.
using ApplyOffset = void (*)(Assembler& code, ArmInsn insn, HostReg d, HostReg base, HostReg index);

AluOp offset_op(ArmInsn insn)
{
    return insn.goes_up() ? AluOp::Add : AluOp::Sub;
}

void apply_offset12(Assembler& code, ArmInsn insn, HostReg d, HostReg base, HostReg)
{
    for (Immediate chunk : split_arm_immediate(insn.offset12())) {
        code.alu(offset_op(insn), d, base, chunk);
        base = d;
    }
}

void apply_offset8(Assembler& code, ArmInsn insn, HostReg d, HostReg base, HostReg)
{
    code.alu(offset_op(insn), d, base, Immediate{insn.offset8()});
}

void apply_shifted_index(Assembler& code, ArmInsn insn, HostReg d, HostReg base, HostReg index)
{
    code.alu(offset_op(insn), d, base, Operand(index, insn.shift(), insn.shift_amount()));
}

void apply_index(Assembler& code, ArmInsn insn, HostReg d, HostReg base, HostReg index)
{
    code.alu(offset_op(insn), d, base, index);
}

// Leaves the address in r0. The writeback comes before the access, because a store may leave the block.
void emit_address(Block& block, ArmInsn insn, bool has_index, ApplyOffset apply_offset)
{
    const HostReg base = block.source(insn.rn(), R0, insn.pc());
    const HostReg index = has_index ? block.source(insn.rm(), R1) : R1;

    if (insn.is_pre_indexed()) {
        apply_offset(block.code, insn, R0, base, index);
        if (insn.writes_back())
            block.write_guest(insn.rn(), R0);
        return;
    }

    if (base != R0)
        block.code.mov(R0, base);
    const HostReg new_base = block.destination(insn.rn(), R1);
    apply_offset(block.code, insn, new_base, base, index);
    block.write_guest(insn.rn(), new_base);
}

void write_loaded(Block& block, ArmInsn insn)
{
    block.write_guest(insn.rd(), R0);
    if (insn.rd() == GUEST_PC)
        block.jump_exit(stub_jump_arm);
}

void emit_load(Block& block, ArmInsn insn, Stub stub)
{
    block.add_cycles(LOAD_CYCLES);
    block.load(stub);
    write_loaded(block, insn);
}

// LDR Rd, [PC, #+/-offset]
bool is_literal_load(ArmInsn insn)
{
    return insn.is_load() && !insn.is_byte() && !insn.has_register_offset() && insn.is_pre_indexed() &&
           !insn.writes_back() && insn.rn() == GUEST_PC;
}

void emit_store(Block& block, ArmInsn insn, Stub stub)
{
    block.add_cycles(STORE_CYCLES);
    block.read_guest(R1, insn.rd(), insn.late_pc());
    block.store(stub);
}

} // namespace

// LDR, LDRB, STR, STRB
void emit_single_transfer(Block& block, ArmInsn insn)
{
    if (is_literal_load(insn)) {
        block.add_cycles(LOAD_CYCLES);
        block.load_literal(insn.goes_up() ? insn.pc() + insn.offset12() : insn.pc() - insn.offset12());
        return write_loaded(block, insn);
    }
    const bool has_index = insn.has_register_offset();
    emit_address(block, insn, has_index, has_index ? apply_shifted_index : apply_offset12);
    if (insn.is_load())
        emit_load(block, insn, insn.is_byte() ? stub_load_u8 : stub_load32);
    else
        emit_store(block, insn, insn.is_byte() ? stub_store8 : stub_store32);
}

// LDRH, LDRSB, LDRSH, STRH
void emit_halfword_transfer(Block& block, ArmInsn insn)
{
    const bool has_index = !insn.has_offset8();
    emit_address(block, insn, has_index, has_index ? apply_index : apply_offset8);
    if (!insn.is_load())
        emit_store(block, insn, stub_store16);
    else if (!insn.is_signed())
        emit_load(block, insn, stub_load_u16);
    else
        emit_load(block, insn, insn.is_halfword() ? stub_load_s16 : stub_load_s8);
}

// SWP, SWPB. Rd is written before the store, which may leave the block.
void emit_swap(Block& block, ArmInsn insn)
{
    block.add_cycles(SWAP_CYCLES);
    block.read_guest(R0, insn.rn());
    block.load(insn.is_byte() ? stub_load_u8 : stub_load32);
    block.code.mov(R9, R0);
    block.read_guest(R0, insn.rn());
    block.read_guest(R1, insn.rm());
    block.write_guest(insn.rd(), R9);
    block.store(insn.is_byte() ? stub_store8 : stub_store32);
}
