/*
 * Builds constants out of rotated immediates, and writes loads and stub calls on top of them. A
 * constant is split into chunks first, then assembled by a MOV and an ORR for each further chunk.
 */
#include "cpu/assembler.h"

#include "cpu/code_cache.h"

#include <bit>
#include <cstdint>

SplitConstant split_arm_immediate(u32 value)
{
    SplitConstant split;
    u32 rest = value;
    do {
        // Rotations are even, so 0x200, whose lowest set bit is 9, gives position 8, chunk 2 and
        // rotation 24. Zero gives position 0 and one zero chunk, so load_constant still writes its
        // MOV.
        const u32 position = std::countr_zero(rest) & 30;
        const u32 chunk = bits(rest, position, 8);
        rest &= ~(chunk << position);

        // A chunk that starts above bit 24 wraps round, and may have room there for the lowest chunk.
        if (position > 24 && split.count >= 2) {
            Immediate& lowest = split.chunks[0];
            const u32 low_bits = lowest.word();
            if (low_bits < (1u << (position - 24)) - 1) {
                lowest = {chunk | low_bits << (32 - position), 32 - position};
                break;
            }
        }
        split.chunks[split.count++] = {chunk, (32 - position) % 32};
    } while (rest != 0);
    return split;
}

void Assembler::load_constant(HostReg d, u32 value)
{
    AluOp op = AluOp::Mov;
    for (Immediate chunk : split_arm_immediate(value)) {
        alu(op, d, d, chunk);
        op = AluOp::Orr;
    }
}

void Assembler::load_word_at(HostReg d, const u32* word)
{
    // LDR takes a 12-bit offset: 0x12345678 is loaded as 0x12345000, then read at offset 0x678.
    constexpr u32 LOAD_OFFSET = 0xFFF;
    const u32 address = uintptr_t(word);
    load_constant(d, address & ~LOAD_OFFSET);
    ldr(d, d, address & LOAD_OFFSET);
}

void Assembler::b(Stub stub)
{
    // The offset counts from the running copy, not from the cursor that the word is written
    // through.
    instruction(OP_B | branch_offset(running_copy(cursor), stub));
}

void Assembler::bl(Stub stub, Condition condition)
{
    data_word(with_condition(condition, OP_BL | branch_offset(running_copy(cursor), stub)));
}
