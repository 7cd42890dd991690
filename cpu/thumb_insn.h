// A guest Thumb instruction: its form and its fields, by name.
#pragma once

#include "cpu/assembler.h"
#include "cpu/block.h"

#include <array>

// The high-register ADD, CMP and MOV are separate forms because the flow and flag queries below
// tell them apart: the compare sets flags, while the other two keep them and may write the PC.
enum class ThumbForm {
    ShiftByImmediate,
    AddSubtract,
    ImmediateOperation,
    AluOperation,
    HighAdd,
    HighCompare,
    HighMove,
    BranchExchange,
    AddressFromPc,
    AddressFromSp,
    AdjustSp,
    LoadPcRelative,
    RegisterOffsetTransfer,
    WordTransfer,
    ByteTransfer,
    HalfwordTransfer,
    SpRelativeTransfer,
    Push,
    Pop,
    StoreMultiple,
    LoadMultiple,
    ConditionalBranch,
    Branch,
    CallFirstHalf,
    CallSecondHalf,
    SoftwareInterrupt,
    Undefined, // does nothing
};

// The field readers do not check the form, and several share bits: bits 6 to 8 are `rn`, `imm3` or
// the low part of `imm5`. Which of them means something depends on `form()`.
struct ThumbInsn {
    u32 address;
    u32 word;

    ThumbForm form() const;

    // What r15 reads as, and what it counts as in an address.
    u32 pc() const { return address + 4; }
    // At 0x08000102, `pc()` is 0x08000106 and this is 0x08000104.
    u32 word_aligned_pc() const { return pc() & ~3u; }

    // Registers: Rs is also the base of a transfer, and Rn its index.
    u32 rd() const { return bits(word, 0, 3); }
    u32 rs() const { return bits(word, 3, 3); }
    u32 rn() const { return bits(word, 6, 3); }
    u32 rd_high() const { return bits(word, 8, 3); }
    // The top bit of Rd lies apart from the other three: 0x4687 has bit 7 set and 7 in its low
    // bits, which makes 15, the PC.
    u32 any_rd() const { return bit(word, 7) << 3 | rd(); }
    u32 any_rs() const { return bits(word, 3, 4); }

    u32 imm3() const { return bits(word, 6, 3); }
    u32 imm5() const { return bits(word, 6, 5); }
    u32 imm7() const { return bits(word, 0, 7); }
    u32 imm8() const { return bits(word, 0, 8); }
    u32 imm11() const { return bits(word, 0, 11); }

    // What each form does.
    Shift shift() const { return Shift(bits(word, 11, 2)); }
    bool subtracts() const { return bit(word, 9); }
    bool has_imm3() const { return bit(word, 10); }
    u32 immediate_operation() const { return bits(word, 11, 2); }
    u32 alu_operation() const { return bits(word, 6, 4); }
    bool lowers_sp() const { return bit(word, 7); }
    // Indexes the table in `emit_register_offset_transfer`, whose order must follow this encoding:
    // 0x5800 gives 4, the word load.
    u32 transfer_operation() const { return bits(word, 9, 3); }
    bool is_load() const { return bit(word, 11); }
    u32 register_list() const { return bits(word, 0, 8); }
    // LR in a push and PC in a pop; `register_list` covers only r0 to r7.
    bool lists_lr_or_pc() const { return bit(word, 8); }
    // For a conditional branch this is 0 to 13, since top bytes 0xDE and 0xDF belong to other
    // forms.
    Condition condition() const { return Condition(bits(word, 8, 4)); }

    // Of B, with or without a condition.
    CodeAddress branch_target() const;

    // BL is two instructions: the first leaves this in the link register, and the second adds the rest.
    u32 call_base() const { return pc() + sign_extend(imm11() << 12, 23); }
    // For the pair 0xF7FF, 0xFFFE the base is `pc()` - 0x1000 and this is 0xFFC, so the call goes
    // to `pc()` - 4, its own first half.
    u32 call_offset() const { return imm11() * 2; }
};

namespace thumb_decoding {

// The top byte alone tells the forms apart.
constexpr ThumbForm form_of_top_byte(u32 top)
{
    // Case ranges are a GCC and Clang extension, and include both ends.
    switch (top) {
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
    // Takes the gaps between the ranges, such as 0xB6 to 0xBB, 0xDE and 0xE8 to 0xEF.
    default: return ThumbForm::Undefined;
    }
}

// The translator asks every instruction its form several times.
constexpr auto FORMS = [] {
    // Filled at compile time, so that asking for a form costs one table read and no switch.
    std::array<ThumbForm, 256> forms{};
    for (u32 top = 0; top < forms.size(); ++top)
        forms[top] = form_of_top_byte(top);
    return forms;
}();

} // namespace thumb_decoding

inline ThumbForm ThumbInsn::form() const
{
    // The mask keeps the index inside the table whatever the upper half of `word` holds.
    return thumb_decoding::FORMS[word >> 8 & 0xFF];
}

inline CodeAddress ThumbInsn::branch_target() const
{
    // The offset counts halfwords from `pc()`, in 11 bits without a condition and 8 with one. Both
    // 0xE7FE and 0xD0FE hold -2, which is 4 bytes back: a branch to itself.
    const u32 width = form() == ThumbForm::Branch ? 11 : 8;
    return {pc() + 2 * sign_extend(word, width), InstructionSet::Thumb};
}

inline bool form_a_call(ThumbInsn first, ThumbInsn second)
{
    return first.form() == ThumbForm::CallFirstHalf && second.form() == ThumbForm::CallSecondHalf;
}

inline CodeAddress call_target(ThumbInsn first, ThumbInsn second)
{
    return {first.call_base() + second.call_offset(), InstructionSet::Thumb};
}

// ADD PC, Rs does not end a block: what follows it is usually the table of branches that it jumps into.
inline Flow thumb_flow(u32 address, u32 word, u32 previous_word)
{
    const ThumbInsn previous{address - 2, previous_word};
    const ThumbInsn insn{address, word};
    if (form_a_call(previous, insn))
        return {true, call_target(previous, insn)};

    switch (insn.form()) {
    // When the condition fails, execution runs on into the next instruction, so this has a target
    // but does not end the block.
    case ThumbForm::ConditionalBranch: return {false, insn.branch_target()};
    case ThumbForm::Branch: return {true, insn.branch_target()};
    // A second half without its first jumps by what LR holds at run time, and BX by a register, so
    // the block ends with no known target.
    case ThumbForm::CallSecondHalf:
    case ThumbForm::BranchExchange: return {true};
    case ThumbForm::HighMove: return {insn.any_rd() == GUEST_PC};
    case ThumbForm::Pop: return {insn.lists_lr_or_pc()};
    case ThumbForm::SoftwareInterrupt: {
        const auto target = software_interrupt_target(insn.imm8());
        return {target.has_value(), target};
    }
    // This includes the first half of a BL: the block must go on for the second half to be seen
    // together with it.
    default: return {};
    }
}

// What the instruction does with N and Z.
inline NzUse nz_use(ThumbInsn insn)
{
    switch (insn.form()) {
    case ThumbForm::ShiftByImmediate:
    case ThumbForm::AddSubtract:
    case ThumbForm::ImmediateOperation:
    case ThumbForm::AluOperation:
    // The ALU operations that take in the carry read C alone, so they too count only as setting N
    // and Z.
    case ThumbForm::HighCompare: return {.sets = true};
    case ThumbForm::HighAdd:
    // Writing the PC leads to code that may still read the flags, so it counts as a read.
    case ThumbForm::HighMove: return {.reads = insn.any_rd() == GUEST_PC};
    case ThumbForm::AddressFromPc:
    case ThumbForm::AddressFromSp:
    case ThumbForm::AdjustSp:
    case ThumbForm::LoadPcRelative:
    case ThumbForm::RegisterOffsetTransfer:
    case ThumbForm::WordTransfer:
    case ThumbForm::ByteTransfer:
    case ThumbForm::HalfwordTransfer:
    case ThumbForm::SpRelativeTransfer:
    case ThumbForm::Push:
    case ThumbForm::StoreMultiple:
    case ThumbForm::LoadMultiple:
    case ThumbForm::Undefined: return {};
    case ThumbForm::Pop: return {.reads = insn.lists_lr_or_pc()};
    // The cautious answer, since the flags may be wanted wherever control goes next. A form added
    // to the enum without a case of its own lands here too.
    default: return {.reads = true}; // branches, calls and software interrupts
    }
}
