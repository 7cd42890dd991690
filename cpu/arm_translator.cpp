// Translates a block of ARM code. Conditions are not given to the host's instructions: a run of guest
// instructions under one condition forms a group, which one branch skips.
#include "cpu/arm_emitters.h"
#include "cpu/translators.h"

namespace {

// One branch tests the flags ahead of a group, so an instruction that writes them always stands in
// a group of its own. A jump under a condition charges no cycles itself, so one that may leave the
// block cannot join a group of those that may not: cycles pending since the test would be lost.
bool share_group(ArmInsn first, ArmInsn second)
{
    return first.condition() == second.condition() && !first.writes_flags() && !second.writes_flags() &&
           first.may_leave_block() == second.may_leave_block();
}

void emit(Block& block, ArmInsn insn)
{
    switch (insn.form()) {
    case ArmForm::DataProcessing: return emit_data_processing(block, insn);
    case ArmForm::Multiply: return emit_multiply(block, insn);
    case ArmForm::LongMultiply: return emit_long_multiply(block, insn);
    case ArmForm::StatusRead: return emit_status_read(block, insn);
    case ArmForm::StatusWrite: return emit_status_write(block, insn);
    case ArmForm::BranchExchange: return emit_branch_exchange(block, insn);
    case ArmForm::Swap: return emit_swap(block, insn);
    case ArmForm::HalfwordTransfer: return emit_halfword_transfer(block, insn);
    case ArmForm::SingleTransfer: return emit_single_transfer(block, insn);
    case ArmForm::BlockTransfer: return emit_block_transfer(block, insn);
    case ArmForm::Branch: return emit_branch(block, insn);
    case ArmForm::SoftwareInterrupt: return block.software_interrupt(insn.bios_call());
    case ArmForm::Coprocessor:
    case ArmForm::Undefined: return;
    }
}

} // namespace

bool translate_arm_block(Block& block)
{
    std::optional<ArmInsn> previous;
    for (InsnRecord& record : block.scan()) {
        const ArmInsn insn{record.address, record.word};
        const bool opens_group = !previous || record.is_branch_target || !share_group(*previous, insn);
        // Comes before the condition, so that begin_condition charges this instruction's cycles
        // ahead of the branch, and a guest branch arriving here meets the test.
        block.begin_instruction(record);
        if (opens_group) {
            // Lands the old branch before another replaces it: in EQ, EQ, NE, the first branch
            // skips two instructions and arrives at the NE test.
            block.end_condition();
            block.begin_condition(insn.condition());
        }
        emit(block, insn);
        // On false the block has no closing exit, and perhaps a skip branch not yet landed, so its
        // code must not run.
        if (block.is_past_limit())
            return false;
        previous = insn;
    }
    block.close();
    return true;
}
