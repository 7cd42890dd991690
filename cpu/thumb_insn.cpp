/*
 * Works out where Thumb branches and calls lead, and whether an instruction ends a block.
 * `thumb_flow` first asks whether the instruction and the one before it form a BL, since only the
 * two together give its target; otherwise the form decides. Nothing is remembered between calls,
 * so the caller passes the preceding word each time.
 */
#include "cpu/thumb_insn.h"

#include "cpu/block.h"

CodeAddress ThumbInsn::branch_target() const
{
    const u32 width = form() == ThumbForm::Branch ? 11 : 8;
    return {pc() + 2 * sign_extend(word, width), InstructionSet::Thumb};
}

bool form_a_call(ThumbInsn first, ThumbInsn second)
{
    return first.form() == ThumbForm::CallFirstHalf && second.form() == ThumbForm::CallSecondHalf;
}

CodeAddress call_target(ThumbInsn first, ThumbInsn second)
{
    return {first.call_base() + second.call_offset(), InstructionSet::Thumb};
}

// ADD PC, Rs does not end a block: what follows it is usually the table of branches that it jumps into.
Flow thumb_flow(u32 address, u32 word, u32 previous_word)
{
    const ThumbInsn previous{address - 2, previous_word};
    const ThumbInsn insn{address, word};
    if (form_a_call(previous, insn))
        return {true, call_target(previous, insn)};

    switch (insn.form()) {
    case ThumbForm::ConditionalBranch: return {false, insn.branch_target()};
    case ThumbForm::Branch: return {true, insn.branch_target()};
    case ThumbForm::CallSecondHalf:
    case ThumbForm::BranchExchange: return {true};
    case ThumbForm::HighMove: return {insn.any_rd() == GUEST_PC};
    case ThumbForm::Pop: return {insn.lists_lr_or_pc()};
    // Only a number for which `software_interrupt_target` gives a target ends the block; after the
    // others translation goes straight on.
    case ThumbForm::SoftwareInterrupt: {
        const auto target = software_interrupt_target(insn.imm8());
        return {target.has_value(), target};
    }
    default: return {};
    }
}
