// LDM and STM, unrolled into one stub call for each register.
#include "cpu/arm_emitters.h"
#include "cpu/guest_state.h"
#include "cpu/register_list.h"
#include "cpu/stubs.h"

namespace {

bool is_exception_return(ArmInsn insn)
{
    return insn.has_s_bit() && insn.is_load() && bit(insn.register_list(), GUEST_PC);
}

// Elsewhere the S bit asks for the user mode's registers, which differ from the current ones only if banked.
bool needs_user_bank(ArmInsn insn, u32 guest)
{
    return insn.has_s_bit() && !is_exception_return(insn) && guest >= FIRST_BANKED_SLOT && guest != GUEST_PC;
}

// Leaves the lowest address in r9, not yet aligned.
void emit_lowest_address(Block& block, ArmInsn insn, const RegisterList& list)
{
    block.read_guest(R9, insn.rn());
    if (!insn.goes_up())
        block.code.sub(R9, R9, Immediate{u8(insn.is_pre_indexed() ? list.bytes() : list.bytes() - 4)});
    else if (insn.is_pre_indexed())
        block.code.add(R9, R9, Immediate{4});
}

void emit_writeback(Block& block, ArmInsn insn, const RegisterList& list)
{
    block.read_guest(R0, insn.rn());
    block.code.alu(insn.goes_up() ? AluOp::Add : AluOp::Sub, R0, R0, Immediate{list.bytes()});
    block.write_guest(insn.rn(), R0);
}

void emit_stored_value(Block& block, ArmInsn insn, u32 guest)
{
    if (!needs_user_bank(insn, guest))
        return block.read_guest(R1, guest, insn.late_pc());
    block.code.mov(R1, Immediate{guest});
    block.code.bl(stub_read_user_register);
}

void emit_loaded_value(Block& block, ArmInsn insn, u32 guest)
{
    if (!needs_user_bank(insn, guest))
        return block.write_guest(guest, R0);
    block.code.mov(R1, Immediate{guest});
    block.code.bl(stub_write_user_register);
}

void emit_store_multiple(Block& block, ArmInsn insn, const RegisterList& list)
{
    // The processor writes the base back after the first store, so only that one can see its old value.
    const bool stores_old_base = insn.writes_back() && list.starts_with(insn.rn());
    if (stores_old_base)
        emit_stored_value(block, insn, list[0]);
    if (insn.writes_back())
        emit_writeback(block, insn, list);
    block.code.bic(R9, R9, Immediate{3});

    for (u32 index = 0; index < list.size(); ++index) {
        block.address_word(index);
        if (index != 0 || !stores_old_base)
            emit_stored_value(block, insn, list[index]);
        block.store_word(index + 1 == list.size());
    }
}

void emit_load_multiple(Block& block, ArmInsn insn, const RegisterList& list)
{
    if (insn.writes_back() && !list.contains(insn.rn()))
        emit_writeback(block, insn, list);
    block.code.bic(R9, R9, Immediate{3});

    for (u32 index = 0; index < list.size(); ++index) {
        block.address_word(index);
        block.load_word();
        emit_loaded_value(block, insn, list[index]);
    }

    if (is_exception_return(insn))
        block.exception_return_exit();
    else if (list.contains(GUEST_PC))
        block.jump_exit(stub_jump_arm);
}

} // namespace

void emit_block_transfer(Block& block, ArmInsn insn)
{
    const RegisterList list(insn.register_list());
    block.add_cycles(list.size());
    emit_lowest_address(block, insn, list);
    if (insn.is_load())
        emit_load_multiple(block, insn, list);
    else
        emit_store_multiple(block, insn, list);
}
