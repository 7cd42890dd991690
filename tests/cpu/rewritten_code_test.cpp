// A routine that the game writes anew before each call, as a mixer writes its loop for each voice: it runs
// its new instructions every time, and each of its few shapes is translated only a few times.
#include "cpu/block_lookup.h"
#include "cpu/code_cache.h"
#include "tests/cpu/guest_fixture.h"

#include <array>
#include <functional>

namespace {

constexpr u32 ROUTINE = IWRAM + 0x2000;
constexpr u32 TABLE = EWRAM + 0x10000;
constexpr u32 ROUTINE_WORDS = 4;

constexpr u32 BX_LR = 0xE12FFF1E;
constexpr u32 NOP = 0xE1A00000;

using Routine = std::array<u32, ROUTINE_WORDS>;

class RewrittenCode : public GuestTest {
protected:
    struct Outcome {
        u32 r0;
        u32 translated; // ARM instructions
        u32 space;      // words of the work-RAM cache
    };

    // Round `i` copies `routine(i)` over the routine with a block transfer, as mixers do, and calls it.
    Outcome rewrite_and_call(u32 rounds, const std::function<Routine(u32)>& routine)
    {
        restart();
        for (u32 round = 0; round < rounds; ++round) {
            const Routine words = routine(round);
            for (u32 index = 0; index < ROUTINE_WORDS; ++index)
                place_words(TABLE + 4 * (round * ROUTINE_WORDS + index), {words[index]});
        }
        r(0) = 1;
        r(4) = TABLE;
        r(5) = ROUTINE;
        r(6) = rounds;
        r(7) = 100;
        const u32 translated_before = translated[u32(InstructionSet::Arm)].instructions;
        run(ARM_GUEST(R"(
        1:  ldmia r4!, {r8-r11}
            stmia r5, {r8-r11}
            mov lr, pc
            bx r5
            subs r6, r6, #1
            bne 1b
        )"));
        const CodeCache& cache = code_cache(CACHE_RAM);
        return {r(0), translated[u32(InstructionSet::Arm)].instructions - translated_before,
                u32(cache.cursor - cache.words.data())};
    }
};

TEST_F(RewrittenCode, EachCallRunsTheNewImmediatesAndFlagsOfItsShape)
{
    constexpr u32 ADD_R0_SHIFTED_BY_4 = 0xE2800E00; // plus the immediate
    constexpr u32 MOV_R2 = 0xE3A02000;
    constexpr u32 ADD_R0_R2_LSL_1 = 0xE0800082;
    constexpr u32 MOVS_R2_CARRY_SET = 0xE3B024F0;   // #0xF0000000
    constexpr u32 MOVS_R2_CARRY_CLEAR = 0xE3B026F0; // #0x0F000000
    constexpr u32 ADC_R0 = 0xE2A00000;
    constexpr u32 CMP_R7 = 0xE3570000; // r7 is 100
    constexpr u32 ADDHI_R0_3 = 0x82800003;
    constexpr u32 ROUNDS = 100;
    constexpr u32 SHAPES = 5;

    // The shapes take turns, with other immediates each time: the oracle is the arithmetic.
    u32 sum = 1;
    const auto routine = [](u32 round) -> Routine {
        switch (round % SHAPES) {
        case 0: return {ADD_R0_SHIFTED_BY_4 | (round & 0xFF), BX_LR, NOP, NOP};
        case 1: return {MOV_R2 | (round * 3 & 0xFF), ADD_R0_R2_LSL_1, BX_LR, NOP};
        case 2: return {MOVS_R2_CARRY_SET, ADC_R0 | (round & 0x7F), BX_LR, NOP};
        case 3: return {MOVS_R2_CARRY_CLEAR, ADC_R0 | (round & 0x7F), BX_LR, NOP};
        default: return {CMP_R7 | (round * 37 & 0xFF), ADDHI_R0_3, BX_LR, NOP};
        }
    };
    for (u32 round = 0; round < ROUNDS; ++round) {
        switch (round % SHAPES) {
        case 0: sum += (round & 0xFF) << 4; break;
        case 1: sum += 2 * (round * 3 & 0xFF); break;
        case 2: sum += (round & 0x7F) + 1; break;
        case 3: sum += round & 0x7F; break;
        default: sum += 100 > (round * 37 & 0xFF) ? 3 : 0;
        }
    }

    const Outcome outcome = rewrite_and_call(ROUNDS, routine);
    EXPECT_EQ(outcome.r0, sum);
    // The copying loop once, and each shape of at most 3 instructions: first as it was never written over,
    // then twice as rewritten code, to find that its shape recurs and to keep it.
    EXPECT_LE(outcome.translated, 6 + SHAPES * 3 * 3);
}

TEST_F(RewrittenCode, ShapesBeyondThoseKeptTakeTheSameSpaceEachTime)
{
    // 20 shapes that differ in a shift, which cannot be pooled: more than are kept in one place.
    constexpr u32 ADD_R0_R0_LSL = 0xE0800000; // plus the shift << 7
    constexpr u32 SHAPES = 20;
    const auto routine = [](u32 round) -> Routine {
        return {ADD_R0_R0_LSL | (round % SHAPES) << 7, BX_LR, NOP, NOP};
    };
    const auto product = [](u32 rounds) {
        u32 value = 1;
        for (u32 round = 0; round < rounds; ++round)
            value += value << (round % SHAPES);
        return value;
    };

    const Outcome after_100 = rewrite_and_call(100, routine);
    const Outcome after_200 = rewrite_and_call(200, routine);
    EXPECT_EQ(after_100.r0, product(100));
    EXPECT_EQ(after_200.r0, product(200));
    EXPECT_EQ(after_200.space, after_100.space);
}

} // namespace
