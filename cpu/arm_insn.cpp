/*
 * Sorts a guest ARM instruction into its form by its opcode bits, and derives from that form where
 * control may go and whether the flags change. Bits 25 to 27 pick the broad group. Group 000 needs
 * further tests, whose order matters because the later ones rely on the earlier ones having
 * failed.
 */
#include "cpu/arm_insn.h"

#include "cpu/block.h"

namespace {

// A test that sets no flags would do nothing, so those encodings are used for other things.
bool is_flagless_test(ArmInsn insn)
{
    return is_test(insn.alu_op()) && insn.flags() == Flags::Keep;
}

bool is_status_write(ArmInsn insn)
{
    // Bit 21 is set in TEQ and CMN, which become MSR, and clear in TST and CMP, which become MRS
    // or a swap.
    return is_flagless_test(insn) && bit(insn.word, 21);
}

// Bits 7 and 4 are both set, which no shift has.
ArmForm extension_form(ArmInsn insn)
{
    if (insn.is_halfword() || (insn.is_load() && insn.is_signed()))
        return ArmForm::HalfwordTransfer;
    // For example, 0xE0010392 (MUL r1, r2, r3) has bits 5, 6 and 20 clear, then zeros in bits 22
    // to 24.
    if (bits(insn.word, 22, 3) == 0b000)
        return ArmForm::Multiply;
    if (bits(insn.word, 23, 2) == 0b01)
        return ArmForm::LongMultiply;
    if (is_flagless_test(insn) && !is_status_write(insn))
        return ArmForm::Swap;
    return insn.is_load() ? ArmForm::Undefined : ArmForm::HalfwordTransfer;
}

ArmForm register_operand_form(ArmInsn insn)
{
    if (bit(insn.word, 7) && bit(insn.word, 4))
        return extension_form(insn);
    // BX lies among the MSR encodings: 0xE12FFF1E is a TEQ without S, with bit 4 set and bit 22
    // clear.
    if (is_status_write(insn))
        return bit(insn.word, 4) && !insn.uses_spsr() ? ArmForm::BranchExchange : ArmForm::StatusWrite;
    return is_flagless_test(insn) ? ArmForm::StatusRead : ArmForm::DataProcessing;
}

} // namespace

ArmForm ArmInsn::form() const
{
    switch (bits(word, 25, 3)) {
    case 0b000: return register_operand_form(*this);
    case 0b001: return is_status_write(*this) ? ArmForm::StatusWrite : ArmForm::DataProcessing;
    case 0b010:
    case 0b011: return ArmForm::SingleTransfer;
    case 0b100: return ArmForm::BlockTransfer;
    case 0b101: return ArmForm::Branch;
    default: return bits(word, 24, 4) == 0b1111 ? ArmForm::SoftwareInterrupt : ArmForm::Coprocessor;
    }
}

// This errs towards yes, for a store of r15 for instance. A block that ends there just continues in the next.
bool ArmInsn::may_leave_block() const
{
    switch (form()) {
    case ArmForm::Branch:
    case ArmForm::BranchExchange:
    case ArmForm::Coprocessor: return true;
    case ArmForm::SoftwareInterrupt: return software_interrupt_target(bios_call()).has_value();
    case ArmForm::BlockTransfer: return is_load() && bit(register_list(), GUEST_PC);
    // MSR normally has ones where Rd would be, so the default case would take it for a jump.
    case ArmForm::StatusWrite: return false;
    default: return rd() == GUEST_PC;
    }
}

Flow ArmInsn::flow() const
{
    // A conditional branch does not end the block, but its target is still reported.
    const bool ends = may_leave_block() && condition() == Condition::Always;
    switch (form()) {
    case ArmForm::Branch: return {ends, branch_target()};
    case ArmForm::SoftwareInterrupt: return {ends, software_interrupt_target(bios_call())};
    default: return {ends};
    }
}

bool ArmInsn::writes_flags() const
{
    switch (form()) {
    // The second test matters for immediate tests without S, which form() leaves as data
    // processing.
    case ArmForm::DataProcessing: return flags() == Flags::Set || is_test(alu_op());
    case ArmForm::Multiply:
    case ArmForm::LongMultiply: return flags() == Flags::Set;
    case ArmForm::StatusWrite: return true;
    default: return false;
    }
}
