/*
 * Makes a random program together with the registers and flags it starts from. make draws the
 * whole state first, then one memory instruction, then up to five computations. The transfer
 * methods overwrite the base register in the state so that the access lands near the centre. That
 * holds only while the base still has its starting value, which is why the transfer comes first.
 */
#include "tests/cpu/random_program.h"

#include "cpu/guest_state.h"

#include <algorithm>
#include <bit>

namespace {

constexpr u32 PRE_INDEXED = 1 << 24;
constexpr u32 UP = 1 << 23;
constexpr u32 WRITEBACK = 1 << 21;
constexpr u32 LOAD = 1 << 20;
constexpr u32 SETS_FLAGS = 1 << 20;

// The shift by an immediate that is in bits 5-11 of `word`.
u32 shifted(u32 value, u32 word, bool carry)
{
    // An amount of 0 is encoded specially for all but the left shift: the right shifts then mean
    // 32, and a rotation becomes one bit to the right through the carry. An arithmetic shift by 32
    // gives the same as one by 31.
    const u32 amount = bits(word, 7, 5);
    switch (bits(word, 5, 2)) {
    case 0: return value << amount;
    case 1: return amount ? value >> amount : 0;
    case 2: return s32(value) >> (amount ? amount : 31);
    default: return amount ? std::rotr(value, amount) : u32(carry) << 31 | value >> 1;
    }
}

} // namespace

RandomProgram ProgramMaker::make(InstructionSet set)
{
    std::ranges::generate(state.r, [&] { return value(); });
    state.flags = random() & PSR_FLAGS;

    std::vector<u32> code;
    const u32 kind = below(3);
    if (set == InstructionSet::Arm) {
        const u32 transfer = kind == 0   ? arm_single_transfer()
                             : kind == 1 ? arm_halfword_transfer()
                                         : arm_block_transfer();
        code.push_back(arm_condition() | transfer);
        for (u32 count = below(6); count != 0; --count) {
            const u32 computation = below(4) ? arm_data_processing() : arm_multiply();
            code.push_back(arm_condition() | computation);
        }
    } else {
        code.push_back(kind ? thumb_transfer() : thumb_block_transfer());
        for (u32 count = below(6); count != 0; --count)
            code.push_back(thumb_computation());
    }
    return {code, state};
}

// Shift amounts and the edges of the number range are far more common than chance would make them.
u32 ProgramMaker::value()
{
    switch (below(4)) {
    case 0: return below(40);
    // Gives -1, 0, 1, 0x7FFFFFFF, 0x80000000 or 0x80000001.
    case 1: return 0x80000000 * below(2) + below(3) - 1;
    default: return random();
    }
}

u32 ProgramMaker::reg(std::initializer_list<u32> taken, u32 count)
{
    // Draws again until the choice is free, so `taken` must leave at least one register below
    // `count`. The default count of 15 keeps r15 out.
    const u32 choice = below(count);
    return std::ranges::count(taken, choice) ? reg(taken, count) : choice;
}

// Far enough from the ends for a block transfer in either direction.
u32 ProgramMaker::target(u32 size)
{
    // The size must be a power of two for the mask to align. With a word-aligned centre, word
    // targets run from centre - 64 to centre + 60. Fifteen registers reach at most 64 bytes
    // further up or 60 down, which stays within REACH.
    return (centre - REACH / 2 + below(REACH)) & -size;
}

// Conditions come in runs, so that instructions share their groups.
u32 ProgramMaker::arm_condition()
{
    constexpr u32 ALWAYS = 14;
    // Half the time the last condition is kept. Condition 15 is never drawn, as it does not mean a
    // plain condition.
    if (below(2))
        last_condition = below(2) ? ALWAYS : below(ALWAYS);
    return last_condition << 28;
}

u32 ProgramMaker::arm_data_processing()
{
    const u32 op = below(16);
    // Tests must set the flags, since without that bit their encodings belong to other
    // instructions. They have no destination and moves have no first operand, so those fields stay
    // 0.
    const bool is_test = op >= 8 && op <= 11;
    const bool is_move = op == 13 || op == 15;
    u32 word = op << 21 | (is_test ? SETS_FLAGS : random() & SETS_FLAGS);
    word |= is_move ? 0 : reg() << 16;
    word |= is_test ? 0 : reg() << 12;
    switch (below(3)) {
    case 0: return word | 1 << 25 | below(0x1000);
    case 1: return word | (random() & 0xFE0) | reg();
    default: return word | reg() << 8 | below(4) << 5 | 0x10 | reg();
    }
}

u32 ProgramMaker::arm_multiply()
{
    const u32 high = reg();
    const u32 word = high << 16 | reg() << 8 | 0x90 | reg();
    // The long multiplications write two registers, which must differ. Of the short ones, only
    // those that accumulate, op 2 and 3, have a register in bits 12-15.
    if (below(2))
        return word | (8 + below(8)) << 20 | reg({high}) << 12;
    const u32 op = below(4);
    return word | op << 20 | (op >= 2 ? reg() << 12 : 0);
}

void ProgramMaker::aim_arm_transfer(u32 word, u32 offset, u32 size)
{
    const u32 step = word & UP ? offset : -offset;
    // A pre-indexed access adds the step before it uses the address, so the base starts that much
    // short: with an offset of 0x20 upwards it is the target minus 0x20. A post-indexed access
    // uses the base as it is.
    state.r[bits(word, 16, 4)] = target(size) - (word & PRE_INDEXED ? step : 0);
}

u32 ProgramMaker::arm_single_transfer()
{
    const u32 base = reg();
    const u32 word = 0x04000000 | below(32) << 20 | base << 16 | reg({base}) << 12;
    const u32 size = bit(word, 22) ? 1 : 4;
    if (below(2)) {
        const u32 offset = below(0x1000);
        aim_arm_transfer(word, offset, size);
        return word | offset;
    }
    const u32 index = reg({base});
    // The second mask leaves only the kind of shift, so that the special amount of 0 comes up
    // often.
    const u32 shift = random() & (below(2) ? 0xFE0 : 0x060);
    aim_arm_transfer(word, shifted(state.r[index], shift, bit(state.flags, 29)), size);
    return word | 1 << 25 | shift | index;
}

u32 ProgramMaker::arm_halfword_transfer()
{
    const u32 base = reg();
    u32 word = below(32) << 20 | base << 16 | reg({base}) << 12 | 0x90;
    // Post-indexing writes the base back anyway, and this bit must then be clear.
    if (!(word & PRE_INDEXED))
        word &= ~WRITEBACK;
    // Loads take an unsigned halfword, a signed byte or a signed halfword. Stores have only the
    // halfword form, because a later processor gives the other two codes to doubleword transfers.
    word |= (word & LOAD ? 1 + below(3) : 1) << 5;
    const u32 size = bit(word, 5) ? 2 : 1;
    if (bit(word, 22)) {
        const u32 offset = below(0x100);
        aim_arm_transfer(word, offset, size);
        return word | (offset >> 4) << 8 | (offset & 0xF);
    }
    const u32 index = reg({base});
    aim_arm_transfer(word, state.r[index], size);
    return word | index;
}

u32 ProgramMaker::arm_block_transfer()
{
    const u32 base = reg();
    const u32 word = 0x08000000 | (random() & (PRE_INDEXED | UP | WRITEBACK | LOAD)) | base << 16;
    // The and of two draws sets each bit one time in four, which keeps lists short. The register
    // added is not the base, so the list is not empty even when the base is removed below.
    u32 list = (below(0x8000) & below(0x8000)) | 1 << reg({base});
    const bool base_is_lowest = u32(std::countr_zero(list)) == base;
    // With writeback, a loaded base is unpredictable, and a stored one is defined only when it is
    // the lowest in the list.
    if (word & WRITEBACK && (word & LOAD || !base_is_lowest))
        list &= ~(1 << base);
    state.r[base] = target(4);
    return word | list;
}

u32 ProgramMaker::thumb_computation()
{
    switch (below(5)) {
    case 0:
    case 1: return below(0x4000);
    case 2: return 0x4000 | below(0x400);
    // Only the form that adds to sp is made, since the other address form reads r15.
    case 3: return below(2) ? 0xA800 | below(0x800) : 0xB000 | below(0x100);
    }
    const u32 rd = reg();
    // At least one of the two registers is a high one, as this encoding requires. The operation is
    // add, cmp or mov; the fourth would be a branch.
    const u32 rs = rd < 8 ? 8 + below(7) : reg();
    return 0x4400 | below(3) << 8 | (rd >> 3) << 7 | rs << 3 | (rd & 7);
}

u32 ProgramMaker::thumb_transfer()
{
    const u32 base = below(8);
    const u32 load = below(2) << 11;
    const u32 registers = base << 3 | below(8);
    switch (below(4)) {
    case 0: {
        const u32 offset = below(0x100);
        state.r[SLOT_SP] = target(4) - 4 * offset;
        return 0x9000 | load | base << 8 | offset;
    }
    case 1: {
        constexpr u32 SIZES[] = {4, 2, 1, 1, 4, 2, 1, 2};
        const u32 op = below(8);
        const u32 index = reg({base}, 8);
        // The index must be another register, because its value has to stand while the base is set
        // from it.
        state.r[base] = target(SIZES[op]) - state.r[index];
        return 0x5000 | op << 9 | index << 6 | registers;
    }
    default: {
        constexpr u32 SIZES[] = {4, 1, 2};
        const u32 form = below(3);
        const u32 offset = below(32);
        // The offset field counts units of the access size: for a word, 5 means 20 bytes.
        state.r[base] = target(SIZES[form]) - SIZES[form] * offset;
        return (6 + form) << 12 | load | offset << 6 | registers;
    }
    }
}

u32 ProgramMaker::thumb_block_transfer()
{
    const u32 base = below(8);
    u32 list = below(0x100) | 1 << reg({base}, 8);
    state.r[base] = target(4);
    state.r[SLOT_SP] = target(4);
    // The cases are push, perhaps with lr, pop without pc, ldmia and stmia. The first two go
    // through sp and the others through the base, so both are aimed. Only stmia drops a base that
    // is not the lowest; ldmia may load its base, as Thumb then does no writeback.
    switch (below(4)) {
    case 0: return 0xB400 | below(2) << 8 | list;
    case 1: return 0xBC00 | list;
    case 2: return 0xC800 | base << 8 | list;
    }
    if (u32(std::countr_zero(list)) != base)
        list &= ~(1 << base);
    return 0xC000 | base << 8 | list;
}
