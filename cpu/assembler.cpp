#include "cpu/assembler.h"

#include "cpu/code_cache.h"

#include <bit>
#include <cstdint>

namespace {

constexpr u32 OP_MULTIPLY = 0x00000090;
constexpr u32 OP_MULTIPLY_LONG = 0x00800090;
constexpr u32 OP_MRS = 0x010F0000;
constexpr u32 OP_STR = 0x05800000;
constexpr u32 OP_LDR = 0x05900000;
constexpr u32 OP_UBFX = 0x07E00050;
constexpr u32 OP_CLZ = 0x016F0F10;
constexpr u32 OP_B = 0x0A000000;
constexpr u32 OP_BL = 0x0B000000;

constexpr u32 BRANCH_OFFSET = 0x00FFFFFF;

constexpr u32 with_condition(Condition condition, u32 encoding)
{
    return u32(condition) << 28 | encoding;
}

// A branch counts words from the processor's program counter, which is two words ahead of it.
template <class Destination>
u32 branch_offset(const u32* branch, Destination* destination)
{
    return (uintptr_t(destination) - uintptr_t(branch + 2)) / sizeof(u32) & BRANCH_OFFSET;
}

constexpr u32 mode_bits(MultiplyMode mode)
{
    return mode.is_signed << 22 | mode.accumulate << 21 | u32(mode.flags) << 20;
}

} // namespace

SplitConstant split_arm_immediate(u32 value)
{
    SplitConstant split;
    u32 rest = value;
    do {
        const u32 position = std::countr_zero(rest) & 30;
        const u32 chunk = bits(rest, position, 8);
        rest &= ~(chunk << position);

        // A chunk that starts above bit 24 wraps round, and may have room there for the lowest chunk.
        if (position > 24 && split.count >= 2) {
            Immediate& lowest = split.chunks[0];
            const u32 low_bits = std::rotr(lowest.value, lowest.rotation);
            if (low_bits < (1u << (position - 24)) - 1) {
                lowest = {chunk | low_bits << (32 - position), 32 - position};
                break;
            }
        }
        split.chunks[split.count++] = {chunk, (32 - position) % 32};
    } while (rest != 0);
    return split;
}

void Assembler::instruction(u32 encoding)
{
    data_word(with_condition(Condition::Always, encoding));
}

void Assembler::alu(AluOp op, HostReg d, HostReg n, Operand operand, Flags flags, Condition condition)
{
    if (is_test(op)) {
        d = R0;
        flags = Flags::Set;
    }
    if (is_move(op))
        n = R0;
    data_word(
        with_condition(condition, u32(op) << 21 | u32(flags) << 20 | n << 16 | d << 12 | operand.field));
}

void Assembler::load_constant(HostReg d, u32 value)
{
    AluOp op = AluOp::Mov;
    for (Immediate chunk : split_arm_immediate(value)) {
        alu(op, d, d, chunk);
        op = AluOp::Orr;
    }
}

void Assembler::multiply(MultiplyMode mode, HostReg d, HostReg m, HostReg s, HostReg addend)
{
    instruction(OP_MULTIPLY | mode_bits(mode) | d << 16 | addend << 12 | s << 8 | m);
}

void Assembler::multiply_long(MultiplyMode mode, HostReg low, HostReg high, HostReg m, HostReg s)
{
    instruction(OP_MULTIPLY_LONG | mode_bits(mode) | high << 16 | low << 12 | s << 8 | m);
}

void Assembler::ldr(HostReg d, HostReg base, u32 offset)
{
    instruction(OP_LDR | base << 16 | d << 12 | offset);
}

void Assembler::str(HostReg d, HostReg base, u32 offset)
{
    instruction(OP_STR | base << 16 | d << 12 | offset);
}

void Assembler::mrs(HostReg d)
{
    instruction(OP_MRS | d << 12);
}

void Assembler::transfer(Transfer form, HostReg d, HostReg base)
{
    instruction(u32(form) | base << 16 | d << 12);
}

void Assembler::ubfx(HostReg d, HostReg n, u32 lowest_bit, u32 width)
{
    instruction(OP_UBFX | (width - 1) << 16 | d << 12 | lowest_bit << 7 | n);
}

void Assembler::clz(HostReg d, HostReg m)
{
    instruction(OP_CLZ | d << 12 | m);
}

void Assembler::b(Stub stub)
{
    instruction(OP_B | branch_offset(running_copy(cursor), stub));
}

void Assembler::bl(Stub stub, Condition condition)
{
    data_word(with_condition(condition, OP_BL | branch_offset(running_copy(cursor), stub)));
}

u32* Assembler::forward_branch(Condition condition)
{
    u32* const branch = cursor;
    data_word(with_condition(condition, OP_B));
    return branch;
}

void Assembler::land(u32* branch) const
{
    *branch |= branch_offset(branch, cursor);
}

void Assembler::link(u32* word, const u32* destination)
{
    *word = with_condition(Condition::Always, OP_B | branch_offset(word, destination));
}
