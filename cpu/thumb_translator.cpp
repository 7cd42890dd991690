// Translates a block of Thumb code, and writes its branches.
#include "cpu/stubs.h"
#include "cpu/thumb_emitters.h"
#include "cpu/translators.h"

namespace {

// The exit is written between the two condition calls, so it belongs to the taken path alone. When
// the condition fails, control carries on with the code of the next instruction.
void emit_conditional_branch(Block& block, ThumbInsn insn)
{
    block.begin_condition(insn.condition());
    block.branch_exit(insn.branch_target());
    block.end_condition();
}

// BX Rs
void emit_branch_exchange(Block& block, ThumbInsn insn)
{
    block.read_guest(R0, insn.any_rs(), insn.pc());
    block.jump_exit(stub_bx_from_thumb);
}

// The instruction after the call, with bit 0 set so that a later BX to it stays in Thumb state. A
// second half at 0x08000102 gives 0x08000105.
u32 return_address(ThumbInsn second_half)
{
    return (second_half.address + 2) | 1;
}

// Both halves of BL at once, as a direct branch.
void emit_call(Block& block, ThumbInsn first, ThumbInsn second)
{
    // The link register has to be written before the exit, as nothing placed after the exit would
    // run on this path.
    block.code.load_constant(R0, return_address(second));
    block.write_guest(GUEST_LR, R0);
    block.branch_exit(call_target(first, second));
}

// Used when the halves are not merged. The base waits in the guest's link register, which is where
// the second half looks for it, even from another block.
void emit_call_first_half(Block& block, ThumbInsn insn)
{
    block.code.load_constant(R0, insn.call_base());
    block.write_guest(GUEST_LR, R0);
}

void emit_call_second_half(Block& block, ThumbInsn insn)
{
    block.code.load_constant(R0, return_address(insn));
    // The base left by the first half must be read before the return address replaces it in the
    // same register.
    block.read_guest(R1, GUEST_LR);
    block.write_guest(GUEST_LR, R0);
    block.code.mov(R0, R1);
    // An ARM immediate is eight bits with a rotation, so the offset is added in two parts. For
    // 0xA34, this adds 0x34, and then 0x0A rotated right by 24 adds 0xA00. The second add is left
    // out when the offset is below 0x100.
    block.code.add(R0, R0, Immediate{bits(insn.call_offset(), 0, 8)});
    if (const u32 high_byte = insn.call_offset() >> 8)
        block.code.add(R0, R0, Immediate{high_byte, 24});
    block.jump_exit(stub_jump_thumb);
}

// The halves of BL get here only when they were not taken as a whole call.
void emit(Block& block, ThumbInsn insn)
{
    switch (insn.form()) {
    case ThumbForm::ShiftByImmediate: return emit_shift_by_immediate(block, insn);
    case ThumbForm::AddSubtract: return emit_add_subtract(block, insn);
    case ThumbForm::ImmediateOperation: return emit_immediate_operation(block, insn);
    case ThumbForm::AluOperation: return emit_alu_operation(block, insn);
    case ThumbForm::HighAdd: return emit_high_operation(block, insn, AluOp::Add);
    case ThumbForm::HighCompare: return emit_high_operation(block, insn, AluOp::Cmp);
    case ThumbForm::HighMove: return emit_high_operation(block, insn, AluOp::Mov);
    case ThumbForm::BranchExchange: return emit_branch_exchange(block, insn);
    case ThumbForm::AddressFromPc: return emit_address_from_pc(block, insn);
    case ThumbForm::AddressFromSp: return emit_address_from_sp(block, insn);
    case ThumbForm::AdjustSp: return emit_adjust_sp(block, insn);
    case ThumbForm::LoadPcRelative: return emit_load_pc_relative(block, insn);
    case ThumbForm::RegisterOffsetTransfer: return emit_register_offset_transfer(block, insn);
    case ThumbForm::WordTransfer: return emit_word_transfer(block, insn);
    case ThumbForm::ByteTransfer: return emit_byte_transfer(block, insn);
    case ThumbForm::HalfwordTransfer: return emit_halfword_transfer(block, insn);
    case ThumbForm::SpRelativeTransfer: return emit_sp_relative_transfer(block, insn);
    case ThumbForm::Push: return emit_push(block, insn);
    case ThumbForm::Pop: return emit_pop(block, insn);
    case ThumbForm::StoreMultiple: return emit_store_multiple(block, insn);
    case ThumbForm::LoadMultiple: return emit_load_multiple(block, insn);
    case ThumbForm::ConditionalBranch: return emit_conditional_branch(block, insn);
    case ThumbForm::Branch: return block.branch_exit(insn.branch_target());
    case ThumbForm::CallFirstHalf: return emit_call_first_half(block, insn);
    case ThumbForm::CallSecondHalf: return emit_call_second_half(block, insn);
    case ThumbForm::SoftwareInterrupt: return block.software_interrupt(insn.imm8());
    case ThumbForm::Undefined: return;
    }
}

ThumbInsn decode(const InsnRecord& record)
{
    return {record.address, record.word};
}

// The halves of BL are taken together unless the block ends, or a branch lands, between them.
bool starts_with_whole_call(std::span<const InsnRecord> records)
{
    // The size is tested first, because the last record of a block has no successor to look at. A
    // second half that is a branch target needs code of its own to land on, which a merged call
    // would not give it.
    return records.size() >= 2 && !records[1].is_branch_target &&
           form_a_call(decode(records[0]), decode(records[1]));
}

} // namespace

bool translate_thumb_block(Block& block)
{
    const std::span<InsnRecord> records = block.scan();
    for (u32 index = 0; index < records.size(); ++index) {
        const ThumbInsn insn = decode(records[index]);
        block.begin_instruction(records[index]);
        if (starts_with_whole_call(records.subspan(index))) {
            // This uses up the second record: with the call at index 4, the second half is 5 and
            // the loop goes on at 6. It still gets its own begin_instruction, as every record
            // does.
            InsnRecord& second = records[++index];
            block.begin_instruction(second);
            emit_call(block, insn, decode(second));
        } else {
            emit(block, insn);
        }
        // Tested once the code of an instruction or a whole call is written. Giving up here skips
        // close(), so the block is left unfinished when the caller gets false.
        if (block.is_past_limit())
            return false;
    }
    block.close();
    return true;
}
