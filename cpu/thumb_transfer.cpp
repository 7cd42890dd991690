// The Thumb instructions that read and write memory.
#include "cpu/register_list.h"
#include "cpu/stubs.h"
#include "cpu/thumb_emitters.h"

namespace {

// These two take the address from r0.
void emit_load(Block& block, Stub stub, u32 guest)
{
    block.add_cycles(LOAD_CYCLES);
    block.load(stub);
    block.write_guest(guest, R0);
}

void emit_store(Block& block, Stub stub, u32 guest)
{
    block.add_cycles(STORE_CYCLES);
    block.read_guest(R1, guest);
    block.store(stub);
}

void emit_immediate_offset_transfer(Block& block, ThumbInsn insn, u32 size, Stub load, Stub store)
{
    block.code.add(R0, block.source(insn.rs(), R0), Immediate{insn.imm5() * size});
    if (insn.is_load())
        emit_load(block, load, insn.rd());
    else
        emit_store(block, store, insn.rd());
}

// A block transfer starts with its aligned base in r9. The low registers cost a cycle each, LR and PC none.
void begin_block_transfer(Block& block, ThumbInsn insn, u32 base)
{
    block.add_cycles(RegisterList(insn.register_list()).size());
    block.read_guest(R9, base);
    block.code.bic(R9, R9, Immediate{3});
}

void emit_writeback(Block& block, u32 base, const RegisterList& list)
{
    block.code.add(R0, R9, Immediate{list.bytes()});
    block.write_guest(base, R0);
}

void emit_loads(Block& block, ThumbInsn insn, u32 base, const RegisterList& list)
{
    begin_block_transfer(block, insn, base);
    emit_writeback(block, base, list);
    for (u32 index = 0; index < list.size(); ++index) {
        block.address_word(index);
        block.load_word();
        if (list[index] == GUEST_PC)
            block.jump_exit(stub_jump_thumb);
        else
            block.write_guest(list[index], R0);
    }
}

} // namespace

// LDR Rd, [PC, #imm8 * 4]
void emit_load_pc_relative(Block& block, ThumbInsn insn)
{
    block.add_cycles(LOAD_CYCLES);
    block.load_literal(insn.word_aligned_pc() + 4 * insn.imm8());
    block.write_guest(insn.rd_high(), R0);
}

// STR, STRH, STRB, LDRSB, LDR, LDRH, LDRB, LDRSH Rd, [Rs, Rn]
void emit_register_offset_transfer(Block& block, ThumbInsn insn)
{
    constexpr struct {
        void (*emit)(Block&, Stub, u32);
        Stub stub;
    } OPERATIONS[] = {
        {emit_store, stub_store32}, {emit_store, stub_store16}, {emit_store, stub_store8},
        {emit_load, stub_load_s8},  {emit_load, stub_load32},   {emit_load, stub_load_u16},
        {emit_load, stub_load_u8},  {emit_load, stub_load_s16},
    };

    const HostReg base = block.source(insn.rs(), R0);
    const HostReg index = block.source(insn.rn(), R1);
    block.code.add(R0, base, index);
    const auto& operation = OPERATIONS[insn.transfer_operation()];
    operation.emit(block, operation.stub, insn.rd());
}

// LDR, STR Rd, [Rs, #imm5 * 4]
void emit_word_transfer(Block& block, ThumbInsn insn)
{
    emit_immediate_offset_transfer(block, insn, 4, stub_load32, stub_store32);
}

// LDRB, STRB Rd, [Rs, #imm5]
void emit_byte_transfer(Block& block, ThumbInsn insn)
{
    emit_immediate_offset_transfer(block, insn, 1, stub_load_u8, stub_store8);
}

// LDRH, STRH Rd, [Rs, #imm5 * 2]
void emit_halfword_transfer(Block& block, ThumbInsn insn)
{
    emit_immediate_offset_transfer(block, insn, 2, stub_load_u16, stub_store16);
}

// LDR, STR Rd, [SP, #imm8 * 4]
void emit_sp_relative_transfer(Block& block, ThumbInsn insn)
{
    block.read_guest(R0, GUEST_SP);
    block.code.add(R0, R0, words(insn.imm8()));
    if (insn.is_load())
        emit_load(block, stub_load32, insn.rd_high());
    else
        emit_store(block, stub_store32, insn.rd_high());
}

// PUSH {list, LR}
void emit_push(Block& block, ThumbInsn insn)
{
    const RegisterList list(insn.register_list() | insn.lists_lr_or_pc() << GUEST_LR);
    begin_block_transfer(block, insn, GUEST_SP);
    block.code.sub(R9, R9, Immediate{list.bytes()});
    block.write_guest(GUEST_SP, R9);
    for (u32 index = 0; index < list.size(); ++index) {
        block.address_word(index);
        block.read_guest(R1, list[index]);
        block.store_word(index + 1 == list.size());
    }
}

// POP {list, PC}
void emit_pop(Block& block, ThumbInsn insn)
{
    emit_loads(block, insn, GUEST_SP, RegisterList(insn.register_list() | insn.lists_lr_or_pc() << GUEST_PC));
}

// STMIA Rd!, {list}
void emit_store_multiple(Block& block, ThumbInsn insn)
{
    const RegisterList list(insn.register_list());
    const u32 base = insn.rd_high();
    begin_block_transfer(block, insn, base);

    // The processor writes the base back after the first store, so only that one can see its old value.
    const bool stores_old_base = list.starts_with(base);
    if (stores_old_base)
        block.read_guest(R1, base);
    emit_writeback(block, base, list);

    for (u32 index = 0; index < list.size(); ++index) {
        block.address_word(index);
        if (index != 0 || !stores_old_base)
            block.read_guest(R1, list[index]);
        block.store_word(index + 1 == list.size());
    }
}

// LDMIA Rd!, {list}
void emit_load_multiple(Block& block, ThumbInsn insn)
{
    emit_loads(block, insn, insn.rd_high(), RegisterList(insn.register_list()));
}
