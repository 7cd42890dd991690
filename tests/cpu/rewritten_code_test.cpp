// A routine that the game writes anew before each call, as a mixer writes its loop for each voice: it runs
// its new instructions every time, and each of its few shapes is translated only a few times, however many
// shapes come and go over time.
#include "cpu/block_lookup.h"
#include "cpu/code_cache.h"
#include "tests/cpu/guest_fixture.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
        u32 flushes;    // of the work-RAM cache
    };

    // Round `i` copies `routine(i)` over the routine with a block transfer, as mixers do, and calls it with
    // r1 at 3, for as many frames. The fixed code `before` lies right in front of the routine.
    Outcome rewrite_and_call(u32 rounds, const std::function<Routine(u32)>& routine,
                             std::initializer_list<u32> before = {}, int frames = 1)
    {
        restart();
        place_words(ROUTINE - 4 * before.size(), before);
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
        const u32 flushes_before = cache_flushes(CACHE_RAM);
        run(ARM_GUEST(R"(
        1:  ldmia r4!, {r8-r11}
            stmia r5, {r8-r11}
            mov r1, #3
            mov lr, pc
            bx r5
            subs r6, r6, #1
            bne 1b
        )"));
        if (frames > 1)
            run_frames(frames - 1);
        const CodeCache& cache = code_cache(CACHE_RAM);
        return {r(0), translated[u32(InstructionSet::Arm)].instructions - translated_before,
                u32(cache.cursor - cache.words.data()), cache_flushes(CACHE_RAM) - flushes_before};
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

constexpr u32 ADD_R0_R0_LSL = 0xE0800000; // plus the shift << 7

// value += value << shift, for each shift in turn.
u32 shifted_sum(u32 value, std::initializer_list<u32> shifts)
{
    for (const u32 shift : shifts)
        value += value << shift;
    return value;
}

TEST_F(RewrittenCode, ShapesThatDoNotComeBackSoonTakeTheSameSpaceEachTime)
{
    // 100 shapes that differ in shifts, which cannot be pooled, in turn: more than are remembered.
    constexpr u32 SHAPES = 100;
    const auto shifts = [](u32 round) { return std::pair{round % SHAPES % 32, round % SHAPES / 32}; };
    const auto routine = [&](u32 round) -> Routine {
        const auto [first, second] = shifts(round);
        return {ADD_R0_R0_LSL | first << 7, ADD_R0_R0_LSL | second << 7, BX_LR, NOP};
    };
    const auto product = [&](u32 rounds) {
        u32 value = 1;
        for (u32 round = 0; round < rounds; ++round) {
            const auto [first, second] = shifts(round);
            value = shifted_sum(value, {first, second});
        }
        return value;
    };

    const Outcome after_150 = rewrite_and_call(150, routine);
    const Outcome after_300 = rewrite_and_call(300, routine);
    EXPECT_EQ(after_150.r0, product(150));
    EXPECT_EQ(after_300.r0, product(300));
    EXPECT_EQ(after_300.space, after_150.space);
}

TEST_F(RewrittenCode, ANinthShapeInOnePlaceReplacesTheOneUsedLongestAgo)
{
    // Shape k adds r0 shifted by k. Shape 0 comes first, before the routine's place holds rewritten code.
    const auto routine_of = [](std::vector<u32> shapes) {
        return [shapes](u32 round) -> Routine {
            return {ADD_R0_R0_LSL | shapes[round] << 7, BX_LR, NOP, NOP};
        };
    };
    // Shapes 1 to 8 are seen, then kept; then 9 twice, between uses of 2, which is kept again each time.
    std::vector<u32> shapes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 9, 2};
    const auto run_with = [&](std::optional<u32> last) {
        std::vector<u32> all = shapes;
        if (last)
            all.push_back(*last);
        u32 value = 1;
        for (const u32 shape : all)
            value = shifted_sum(value, {shape});
        const Outcome outcome = rewrite_and_call(all.size(), routine_of(all));
        EXPECT_EQ(outcome.r0, value);
        return outcome.translated;
    };

    const u32 before = run_with({});
    EXPECT_EQ(run_with(9), before); // kept in place of shape 1
    EXPECT_GT(run_with(1), before); // translated again
    EXPECT_EQ(run_with(3), before); // still kept
}

// Data processing with a pooled immediate, from r0 to r0.
constexpr u32 ADD_R0 = 0xE2800000;
constexpr u32 SUB_R0 = 0xE2400000;
constexpr u32 EOR_R0 = 0xE2200000;

u32 operate(u32 op, u32 value, u32 immediate)
{
    switch (op) {
    case ADD_R0: return value + immediate;
    case SUB_R0: return value - immediate;
    default: return value ^ immediate;
    }
}

TEST_F(RewrittenCode, ForgottenBlocksGiveTheirPoolPlacesBack)
{
    // 27 shapes in turn, more than are kept, so that each call translates one that is kept in place of
    // another: together they take more places than the pool has. Then 3 shapes in turn, which stay kept.
    constexpr u32 OPS[] = {ADD_R0, SUB_R0, EOR_R0};
    constexpr u32 MANY_SHAPES = 27;
    constexpr u32 MANY_ROUNDS = 5600;
    const auto ops = [&](u32 round) {
        const u32 shape = round < MANY_ROUNDS ? round % MANY_SHAPES : round % 3 * 13;
        return std::array{OPS[shape % 3], OPS[shape / 3 % 3], OPS[shape / 9]};
    };
    const auto immediate = [](u32 round, u32 index) { return (round * 7 + index * 13) & 0xFF; };
    const auto routine = [&](u32 round) -> Routine {
        const auto op = ops(round);
        return {op[0] | immediate(round, 0), op[1] | immediate(round, 1), op[2] | immediate(round, 2), BX_LR};
    };
    const auto run_for = [&](u32 rounds) {
        u32 value = 1;
        for (u32 round = 0; round < rounds; ++round) {
            for (u32 index = 0; index < 3; ++index)
                value = operate(ops(round)[index], value, immediate(round, index));
        }
        const Outcome outcome = rewrite_and_call(rounds, routine, {}, 2);
        EXPECT_EQ(outcome.r0, value);
        EXPECT_EQ(outcome.flushes, 0);
        return outcome.translated;
    };

    EXPECT_EQ(run_for(MANY_ROUNDS + 60), run_for(MANY_ROUNDS + 30));
}

TEST_F(RewrittenCode, ALoopThatFallsFromAndBranchesBackToAFixedTailRunsInDriftingShapes)
{
    // The tail counts r1 down to 0 and returns; the loop runs in front of it and branches back to it.
    constexpr u32 SUBS_R1_1 = 0xE2511001;
    constexpr u32 BXEQ_LR = 0x012FFF1E;
    constexpr u32 B_BACK_TO_TAIL = 0xEAFFFFF9; // from the routine's last word
    // 60 shapes over the run, 3 in turn, as a mixer's voices change.
    constexpr u32 ROUNDS_A_SHAPE = 24;
    constexpr u32 SHAPES = 60;
    constexpr u32 ROUNDS = ROUNDS_A_SHAPE * (SHAPES - 2);
    const auto shape = [](u32 round) { return round / ROUNDS_A_SHAPE + round % 3; };
    const auto routine = [&](u32 round) -> Routine {
        const u32 s = shape(round);
        return {(s < SHAPES / 2 ? ADD_R0 : SUB_R0) | (round & 0xFF), ADD_R0_R0_LSL | (s % 30 + 1) << 7,
                EOR_R0 | (round * 5 & 0xFF), B_BACK_TO_TAIL};
    };

    u32 value = 1;
    for (u32 round = 0; round < ROUNDS; ++round) {
        const u32 s = shape(round);
        for (u32 pass = 0; pass < 3; ++pass) {
            value = operate(s < SHAPES / 2 ? ADD_R0 : SUB_R0, value, round & 0xFF);
            value = shifted_sum(value, {s % 30 + 1});
            value ^= round * 5 & 0xFF;
        }
    }
    const Outcome outcome = rewrite_and_call(ROUNDS, routine, {SUBS_R1_1, BXEQ_LR});
    EXPECT_EQ(outcome.r0, value);
    // The loop and the tail that holds it, twice a shape: to see that it recurs, and to keep it. Neither is
    // linked, which would stop the tail from being kept.
    EXPECT_LE(outcome.translated, SHAPES * 2 * (4 + 6) + 40);
}

} // namespace
