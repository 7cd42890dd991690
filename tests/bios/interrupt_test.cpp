/*
 * Checks how BIOS calls and interrupts work together: waiting, halting, calls made inside a
 * handler, and long calls being interrupted. The guest's handler acknowledges each interrupt, adds
 * it to the report word that the waiting calls look at, and on a timer interrupt makes a call of
 * its own. It leaves its counts at the start of internal work RAM, where the tests read them.
 * Tests that need a steady rhythm run a loop that must come round exactly once per frame.
 */
#include "core/bus.h"
#include "tests/bios/bios_fixture.h"

namespace {

constexpr u32 HANDLER = IWRAM + 0x100;
constexpr u32 HANDLER_POINTER = IWRAM + 0x7FFC;
constexpr u32 REPORTS = IWRAM + 0x7FF8;

constexpr u32 PERIOD = 2003; // of the timer, in cycles

// What the guest counts.
constexpr u32 TIMER_CALLS = IWRAM;
constexpr u32 SUM_OF_ROOTS = IWRAM + 4;
constexpr u32 ROUNDS = IWRAM + 8;

class Interrupts : public BiosTest {
protected:
    // The handler finds the registers through r0, and changes every register that it may. On a timer
    // interrupt it asks for the square root of 49.
    void SetUp() override
    {
        BiosTest::SetUp();
        // r0 holds the I/O base, 0x04000000, so r0 - 8 reaches REPORTS through a mirror of
        // internal work RAM. Writing the pending and enabled bits back to the register at 0x202
        // acknowledges them. Bit 3 is timer 0; without it the handler returns early.
        place(HANDLER, ARM_GUEST(R"(
            add r3, r0, #0x200; ldrh r1, [r3]; ldrh r2, [r3, #2]; and r1, r1, r2; strh r1, [r3, #2]
            ldrh r2, [r0, #-8]; orr r2, r2, r1; strh r2, [r0, #-8]
            mov r12, #0x03000000
            tst r1, #8; bxeq lr
            mov r0, #49; svc 0x080000
            ldmia r12, {r1, r2}; add r1, r1, #1; add r2, r2, r0; stmia r12, {r1, r2}
            bx lr)"));
        place_words(HANDLER_POINTER, {HANDLER});
        // The display must be told to raise the interrupt and IE must let it through; either alone
        // does nothing.
        io16(REG_DISPSTAT) = DISPSTAT_VBLANK_IRQ;
        io16(REG_IE) = IRQ_VBLANK;
    }

    static void start_timer(u32 ticks, u32 prescale = 0)
    {
        io16(REG_IE) |= IRQ_TIMER0;
        // The timer counts up and interrupts on overflow, so 2003 ticks need a start value of
        // 0x10000 - 2003 = 0xF82D. One word write sets it together with the control bits above it.
        bus_write32(region_start(REGION_IO) + REG_TM0CNT_L,
                    (TMCNT_ENABLE | TMCNT_IRQ | prescale) << 16 | (0x10000 - ticks));
    }

    // Runs the loop for the caller's instruction set, and expects it to come round once in every frame. It
    // counts in r4, and stores that at r5.
    void expect_a_round_a_frame(GuestCode arm, GuestCode thumb, u32 frames)
    {
        const GuestCode loop = GetParam() == InstructionSet::Arm ? arm : thumb;
        place(IWRAM + 0x200, loop);
        go_to(IWRAM + 0x200, loop.set);
        r(5) = ROUNDS;
        for (u32 frame = 1; frame <= frames; frame++) {
            run_frames();
            // The exact count catches both a missed wake-up and a second one within the same
            // frame.
            ASSERT_EQ(word(ROUNDS), frame);
        }
    }
};

BIOS_TEST_SUITE(Interrupts);

TEST_P(Interrupts, OneWakeUpAFrameWhileATimerMakesCallsOfItsOwn)
{
    constexpr u32 FRAMES = 20;
    start_timer(PERIOD);
    expect_a_round_a_frame(ARM_GUEST("1: svc 0x050000; add r4, #1; str r4, [r5]; b 1b"),
                           THUMB_GUEST("1: svc 5; adds r4, #1; str r4, [r5]; b 1b"), FRAMES);
    EXPECT_NEAR(word(TIMER_CALLS), FRAMES * CYCLES_PER_FRAME / PERIOD, 2);
    // Every root of 49 adds 7, so a single wrong result from a call nested in the handler breaks
    // the sum.
    EXPECT_EQ(word(SUM_OF_ROOTS), 7 * word(TIMER_CALLS));
}

// Each frame's IntrWait starts a little later in line 159, and at last behind the interrupt.
TEST_P(Interrupts, NoneIsMissedWhereverInTheCallItComes)
{
// r6 becomes 1 << 26, the I/O base, and the halfword at 6 is the current line. The delay runs r4 +
// 1 times, one more each frame, and leaves r0 at 0. IntrWait therefore accepts an interrupt
// already reported, without which the late rounds would lose a frame.
#define LATER_AND_LATER(svc)                                                                                 \
    "movs r6, #1; lsls r6, #26\n"                                                                            \
    "1: ldrh r0, [r6, #6]; cmp r0, #159; bne 1b\n"                                                           \
    "adds r0, r4, #1; 2: nop; nop; subs r0, #1; bne 2b\n"                                                    \
    "movs r1, #1;" svc "; adds r4, #1; str r4, [r5]; b 1b"

    io16(REG_IME) = 1;
    expect_a_round_a_frame(ARM_GUEST(LATER_AND_LATER("svc 0x040000")), THUMB_GUEST(LATER_AND_LATER("svc 4")),
                           330);
}

TEST_P(Interrupts, IntrWaitTakesOrDiscardsAnOldReportAndLeavesTheOthers)
{
    constexpr u32 BY_1024 = 3;
    // Two and a half frames, counted in ticks of 1024 cycles: too long to fire during the first
    // call, but soon enough to end the second.
    start_timer(5 * CYCLES_PER_FRAME / 2 / 1024, BY_1024);

    place_words(REPORTS, {IRQ_TIMER0 | IRQ_KEYPAD});
    call(BiosCall::IntrWait, {false, IRQ_TIMER0 | IRQ_HBLANK});
    EXPECT_EQ(word(TIMER_CALLS), 0u);
    // Only the awaited timer bit is taken. The V-blank bit is added by the handler while the frame
    // runs to its end.
    EXPECT_EQ(word(REPORTS), IRQ_KEYPAD | IRQ_VBLANK);
    EXPECT_EQ(io16(REG_IME), 1);

    place_words(REPORTS, {IRQ_TIMER0});
    // With true, the old report is thrown away, so the call can return only after the timer has
    // really fired once.
    call(BiosCall::IntrWait, {true, IRQ_TIMER0});
    EXPECT_EQ(word(TIMER_CALLS), 1u);
    EXPECT_EQ(word(REPORTS) & IRQ_TIMER0, 0u);
}

TEST_P(Interrupts, HaltsSleepUntilAnEnabledSourceAndChangeNoRegister)
{
    io16(REG_IME) = 1;
    for (const BiosCall number : {BiosCall::Halt, BiosCall::Stop, BiosCall::CustomHalt}) {
        // With no source enabled and nothing pending, the guest must still be asleep two frames
        // later.
        io16(REG_IE) = 0;
        io16(REG_IF) = 0;
        const u32 end = prepare_call(number, {10, 11, 0, 13});
        run_frames(2);
        EXPECT_NE(r(SLOT_HALT_STATE), CPU_RUNNING);

        io16(REG_IE) = IRQ_VBLANK;
        run_frames();
        EXPECT_EQ(r(SLOT_PC), end);
        EXPECT_EQ(std::vector(&r(0), &r(4)), (std::vector<u32>{10, 11, 0, 13}));
    }
}

TEST_P(Interrupts, ALongCallIsInterruptedOnlyIfItsCallerMayBe)
{
    const Bytes source = random_bytes(16 * KB);
    place(SOURCE, source);
    io16(REG_IME) = 1;
    start_timer(PERIOD);

    // prepare_call() keeps this bit, so the whole copy runs with interrupts masked although the
    // timer keeps asking.
    r(SLOT_CPSR) |= PSR_IRQ_DISABLE;
    call(BiosCall::CpuSet, {SOURCE, VRAM, source.size() / 2});
    EXPECT_EQ(word(TIMER_CALLS), 0u);

    r(SLOT_CPSR) &= ~PSR_IRQ_DISABLE;
    prepare_call(BiosCall::CpuSet, {SOURCE, DEST, source.size() / 2});
    // A single frame is run, rather than as many as call() would need, so that the number of timer
    // interrupts is known. The copy must also be finished within it.
    run_frames();
    EXPECT_NEAR(word(TIMER_CALLS), CYCLES_PER_FRAME / PERIOD, 2);
    EXPECT_EQ(bytes_at(DEST, source.size()), source);
}

} // namespace
