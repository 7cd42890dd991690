#include "cpu/thumb_insn.h"

#include "cpu/block.h"

// The top byte alone tells the forms apart.
ThumbForm ThumbInsn::form() const
{
    switch (word >> 8) {
    case 0x00 ... 0x17: return ThumbForm::ShiftByImmediate;
    case 0x18 ... 0x1F: return ThumbForm::AddSubtract;
    case 0x20 ... 0x3F: return ThumbForm::ImmediateOperation;
    case 0x40 ... 0x43: return ThumbForm::AluOperation;
    case 0x44: return ThumbForm::HighAdd;
    case 0x45: return ThumbForm::HighCompare;
    case 0x46: return ThumbForm::HighMove;
    case 0x47: return ThumbForm::BranchExchange;
    case 0x48 ... 0x4F: return ThumbForm::LoadPcRelative;
    case 0x50 ... 0x5F: return ThumbForm::RegisterOffsetTransfer;
    case 0x60 ... 0x6F: return ThumbForm::WordTransfer;
    case 0x70 ... 0x7F: return ThumbForm::ByteTransfer;
    case 0x80 ... 0x8F: return ThumbForm::HalfwordTransfer;
    case 0x90 ... 0x9F: return ThumbForm::SpRelativeTransfer;
    case 0xA0 ... 0xA7: return ThumbForm::AddressFromPc;
    case 0xA8 ... 0xAF: return ThumbForm::AddressFromSp;
    case 0xB0 ... 0xB3: return ThumbForm::AdjustSp;
    case 0xB4 ... 0xB5: return ThumbForm::Push;
    case 0xBC ... 0xBD: return ThumbForm::Pop;
    case 0xC0 ... 0xC7: return ThumbForm::StoreMultiple;
    case 0xC8 ... 0xCF: return ThumbForm::LoadMultiple;
    case 0xD0 ... 0xDD: return ThumbForm::ConditionalBranch;
    case 0xDF: return ThumbForm::SoftwareInterrupt;
    case 0xE0 ... 0xE7: return ThumbForm::Branch;
    case 0xF0 ... 0xF7: return ThumbForm::CallFirstHalf;
    case 0xF8 ... 0xFF: return ThumbForm::CallSecondHalf;
    default: return ThumbForm::Undefined;
    }
}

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
    case ThumbForm::SoftwareInterrupt: {
        const auto target = software_interrupt_target(insn.imm8());
        return {target.has_value(), target};
    }
    default: return {};
    }
}
