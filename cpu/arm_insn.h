// A guest ARM instruction: its form and its fields, by name.
#pragma once

#include "cpu/assembler.h"
#include "cpu/block.h"

// The processor never takes the undefined-instruction exception: an undefined encoding counts as the nearest
// defined form, or does nothing.
enum class ArmForm {
    DataProcessing,
    Multiply,
    LongMultiply,
    StatusRead,
    StatusWrite,
    BranchExchange,
    Swap,
    HalfwordTransfer,
    SingleTransfer,
    BlockTransfer,
    Branch,
    SoftwareInterrupt,
    Coprocessor,
    Undefined,
};

struct ArmInsn {
    u32 address;
    u32 word;

    // The translator asks these of every instruction several times, so they are inline.
    ArmForm form() const;
    Flow flow() const;
    bool may_leave_block() const;
    bool writes_flags() const;

    // What r15 reads as: the pipeline is two instructions ahead, and three by an instruction's second cycle.
    u32 pc() const { return address + 8; }
    u32 late_pc() const { return address + 12; }

    Condition condition() const { return Condition(bits(word, 28, 4)); }
    u32 rn() const { return bits(word, 16, 4); }
    u32 rd() const { return bits(word, 12, 4); }
    u32 rs() const { return bits(word, 8, 4); }
    u32 rm() const { return bits(word, 0, 4); }

    // Data processing and status transfers.
    AluOp alu_op() const { return AluOp(bits(word, 21, 4)); }
    Flags flags() const { return Flags(bit(word, 20)); }
    bool has_immediate() const { return bit(word, 25); }
    Immediate immediate() const { return {bits(word, 0, 8), 2 * bits(word, 8, 4)}; }
    bool shifts_by_register() const { return bit(word, 4); }
    Shift shift() const { return Shift(bits(word, 5, 2)); }
    u32 shift_amount() const { return bits(word, 7, 5); }
    bool uses_spsr() const { return bit(word, 22); }
    u32 status_fields() const { return bits(word, 16, 4); }

    // A multiply has its result, or the high word of it, where others have Rn.
    MultiplyMode multiply_mode() const { return {bit(word, 22), bit(word, 21), flags()}; }
    u32 rd_high() const { return rn(); }
    u32 rd_low() const { return rd(); }

    // Transfers.
    bool is_pre_indexed() const { return bit(word, 24); }
    bool goes_up() const { return bit(word, 23); }
    bool is_byte() const { return bit(word, 22); }
    bool writes_back() const { return bit(word, 21); }
    bool is_load() const { return bit(word, 20); }
    bool has_register_offset() const { return bit(word, 25); }
    u32 offset12() const { return bits(word, 0, 12); }
    bool has_offset8() const { return bit(word, 22); }
    u32 offset8() const { return bits(word, 8, 4) << 4 | bits(word, 0, 4); }
    bool is_signed() const { return bit(word, 6); }
    bool is_halfword() const { return bit(word, 5); }
    bool has_s_bit() const { return bit(word, 22); }
    u32 register_list() const { return bits(word, 0, 16); }

    bool links() const { return bit(word, 24); }
    CodeAddress branch_target() const { return {pc() + 4 * sign_extend(word, 24), InstructionSet::Arm}; }
    u32 bios_call() const { return bits(word, 16, 8); }
};

namespace arm_decoding {

// A test that sets no flags would do nothing, so those encodings are used for other things.
inline bool is_flagless_test(ArmInsn insn)
{
    return is_test(insn.alu_op()) && insn.flags() == Flags::Keep;
}

inline bool is_status_write(ArmInsn insn)
{
    return is_flagless_test(insn) && bit(insn.word, 21);
}

// Bits 7 and 4 are both set, which no shift has.
inline ArmForm extension_form(ArmInsn insn)
{
    if (insn.is_halfword() || (insn.is_load() && insn.is_signed()))
        return ArmForm::HalfwordTransfer;
    if (bits(insn.word, 22, 3) == 0b000)
        return ArmForm::Multiply;
    if (bits(insn.word, 23, 2) == 0b01)
        return ArmForm::LongMultiply;
    if (is_flagless_test(insn) && !is_status_write(insn))
        return ArmForm::Swap;
    return insn.is_load() ? ArmForm::Undefined : ArmForm::HalfwordTransfer;
}

inline ArmForm register_operand_form(ArmInsn insn)
{
    if (bit(insn.word, 7) && bit(insn.word, 4))
        return extension_form(insn);
    if (is_status_write(insn))
        return bit(insn.word, 4) && !insn.uses_spsr() ? ArmForm::BranchExchange : ArmForm::StatusWrite;
    return is_flagless_test(insn) ? ArmForm::StatusRead : ArmForm::DataProcessing;
}

} // namespace arm_decoding

// Otherwise the compiler keeps one copy, and on an emulated host a call costs more than the decoding.
[[gnu::always_inline]] inline ArmForm ArmInsn::form() const
{
    switch (bits(word, 25, 3)) {
    case 0b000: return arm_decoding::register_operand_form(*this);
    case 0b001: return arm_decoding::is_status_write(*this) ? ArmForm::StatusWrite : ArmForm::DataProcessing;
    case 0b010:
    case 0b011: return ArmForm::SingleTransfer;
    case 0b100: return ArmForm::BlockTransfer;
    case 0b101: return ArmForm::Branch;
    default: return bits(word, 24, 4) == 0b1111 ? ArmForm::SoftwareInterrupt : ArmForm::Coprocessor;
    }
}

// This errs towards yes, for a store of r15 for instance. A block that ends there just continues in the next.
inline bool ArmInsn::may_leave_block() const
{
    switch (form()) {
    case ArmForm::Branch:
    case ArmForm::BranchExchange:
    case ArmForm::Coprocessor: return true;
    case ArmForm::SoftwareInterrupt: return software_interrupt_target(bios_call()).has_value();
    case ArmForm::BlockTransfer: return is_load() && bit(register_list(), GUEST_PC);
    case ArmForm::StatusWrite: return false;
    default: return rd() == GUEST_PC;
    }
}

inline Flow ArmInsn::flow() const
{
    const bool ends = may_leave_block() && condition() == Condition::Always;
    switch (form()) {
    case ArmForm::Branch: return {ends, branch_target()};
    case ArmForm::SoftwareInterrupt: return {ends, software_interrupt_target(bios_call())};
    default: return {ends};
    }
}

inline bool ArmInsn::writes_flags() const
{
    switch (form()) {
    case ArmForm::DataProcessing: return flags() == Flags::Set || is_test(alu_op());
    case ArmForm::Multiply:
    case ArmForm::LongMultiply: return flags() == Flags::Set;
    case ArmForm::StatusWrite: return true;
    default: return false;
    }
}

// What the instruction does with N and Z. Only the ALU forms and the multiplies set them.
inline NzUse nz_use(ArmInsn insn)
{
    if (insn.condition() != Condition::Always || insn.may_leave_block())
        return {.reads = true};
    switch (insn.form()) {
    case ArmForm::DataProcessing:
    case ArmForm::Multiply:
    case ArmForm::LongMultiply: return {.sets = insn.writes_flags()};
    case ArmForm::Swap:
    case ArmForm::HalfwordTransfer:
    case ArmForm::SingleTransfer:
    case ArmForm::BlockTransfer: return {};
    default: return {.reads = true};
    }
}
