// Guests that ask the host for unbounded work in no emulated time. Loops count their rounds in r7.
#include "tests/cpu/guest_fixture.h"

namespace {

using Overload = GuestTest;

// Unchecked, there would be thousands of rounds of 65,536 words in a frame; the console manages less than
// one.
TEST_F(Overload, DmaInATightLoopIsHeldUpButLosesNothing)
{
    run(ARM_GUEST(R"(
        ldr r4, =0x040000D4
        mov r0, #0x03000000
        mov r1, #0x02000000
        mov r2, #0x85000000 @ the longest run of words, from a fixed source
    1:  str r7, [r0]
        stm r4, {r0-r2}
        ldr r3, [r1, #0xFFC]
        cmp r3, r7
        addeq r7, #1
        beq 1b
        mov r8, #1
    )"));
    const u32 first_frame = r(7);
    run_frames();
    EXPECT_LT(first_frame, 100u);
    EXPECT_GT(r(7), first_frame + 4);
    EXPECT_EQ(r(8), 0u);
    EXPECT_EQ(test_host.frames_held, 2);
}

// Every store throws away a block of thousands of instructions, and leaves it before a cycle is charged.
TEST_F(Overload, CodeThatRewritesItselfAtEveryStepStillReachesTheFramesEnd)
{
    // str r0, [pc], stored over by the same store with its offset of 0 taken away, which is another word.
    place_words(IWRAM, {0xE58F0000}, IWRAM_SIZE / 4);
    r(0) = 0xE50F0000;
    go_to(IWRAM, InstructionSet::Arm);
    run_frames();
    EXPECT_FALSE(test_host.guest_stopped);
    EXPECT_LT(r(SLOT_PC), IWRAM + KB);
}

TEST_F(Overload, HBlankRunsLongerThanALineLeaveTheProcessorSomeTime)
{
    run(ARM_GUEST(R"(
        ldr r4, =0x040000D4
        mov r0, #0x03000000
        mov r1, #0x02000000
        ldr r2, =0xA3600000 @ the longest run, at every horizontal blank
        stm r4, {r0-r2}
    1:  add r7, #1
        b 1b
    )"));
    const u32 first_frame = r(7);
    run_frames();
    EXPECT_GT(r(7), first_frame);
}

// Only one cycle passes at each event, however many the processor has used.
TEST_F(Overload, ATimerOfOneCycleDoesNotMultiplyTheProcessorsTime)
{
    const GuestCode restarting_it = ARM_GUEST(R"(
        ldr r4, =0x04000108
        ldr r5, =0x0080FFFF
    1:  add r7, #1
        str r5, [r4]
        str r6, [r4]
        b 1b
    )");
    const GuestCode outlasting_its_budgets = ARM_GUEST(R"(
        ldr r4, =0x04000108
        ldr r5, =0x0080FFFF
        str r5, [r4]
    1:  add r7, #1
        .rept 200
        nop
        .endr
        b 1b
    )");
    for (const GuestCode& code : {restarting_it, outlasting_its_budgets}) {
        restart();
        run(code);
        EXPECT_LT(r(7), 200'000u);
    }
}

} // namespace
