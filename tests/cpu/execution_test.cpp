// Leaving translated code and coming back: interrupts, halts, the host's hand-offs and bad jumps.
#include "core/state.h"
#include "core/timing.h"
#include "cpu/execution.h"
#include "tests/cpu/guest_fixture.h"

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

namespace {

constexpr u32 IRQ_DMA3 = IRQ_DMA0 << 3;

class Interrupts : public GuestTest {
protected:
    // The handler counts in r8, and leaves the CPSR in r9, the SPSR in r10 and its link in r11.
    void allow(u32 sources)
    {
        restart();
        // r8 to r11 are not banked in IRQ mode, so the tests can read them after the return; r0
        // and r1 are saved for the interrupted code. Writing the halfword at 0x04000202 back to
        // itself acknowledges what was raised, without which the handler would be entered again.
        // The final subs also restores the CPSR from the SPSR.
        place(VECTOR_IRQ, ARM_GUEST(R"(
            add r8, #1
            mrs r9, cpsr
            mrs r10, spsr
            mov r11, lr
            push {r0, r1}
            ldr r0, =0x04000202
            ldrh r1, [r0]
            strh r1, [r0]
            pop {r0, r1}
            subs pc, lr, #4
        )"));
        io16(REG_IE) = sources;
        io16(REG_IME) = 1;
        io16(REG_DISPSTAT) = DISPSTAT_VBLANK_IRQ;
    }
};

TEST_F(Interrupts, TheHandlerStartsWithTheInterruptedFlagsAndReturnsToThumbCode)
{
    allow(IRQ_VBLANK);
    run(THUMB_GUEST("movs r2, #7; movs r6, #8; cmp r0, r0"));
    EXPECT_EQ(r(8), 1u);
    EXPECT_EQ(r(9), FLAG_Z_AND_C | 0xD2);
    EXPECT_EQ(r(10), FLAG_Z_AND_C | PSR_THUMB | PSR_MODE_SYSTEM);
    // The link is the address to go on from plus 4: three Thumb instructions have run, so
    // 0x08000006 + 4.
    EXPECT_EQ(r(11), ROM + 6 + 4);
    EXPECT_EQ((std::array{r(2), r(6), r(SLOT_CPSR)}), (std::array{7u, 8u, r(10)}));
}

TEST_F(Interrupts, OneThatMsrLetsInReturnsToTheInstructionAfterIt)
{
    allow(IRQ_TIMER0);
    io16(REG_IF) = IRQ_TIMER0;
    // Run a second time, the last MSR would read another mode's lr.
    run(ARM_GUEST("msr cpsr_c, #0x93; mov lr, #0x1F; mov r2, r8; msr cpsr_c, lr; mov r3, r8"));
    EXPECT_EQ((std::array{r(2), r(3), r(SLOT_CPSR)}), (std::array{0u, 1u, PSR_MODE_SYSTEM}));
}

TEST_F(Interrupts, AHaltLastsUntilTheInterrupt)
{
    allow(IRQ_VBLANK);
    r(0) = region_start(REGION_IO);
    // The byte stored is the low one of 0x04000000, which is 0 and asks for a halt. The line
    // counter read next shows that the guest slept until VBlank.
    run(ARM_GUEST("strb r0, [r0, #0x301]; ldrh r1, [r0, #6]; mov r2, r8"));
    EXPECT_EQ(r(1), u32(SCREEN_HEIGHT));
    EXPECT_EQ(r(2), 1u);
}

TEST_F(Interrupts, OneRaisedByDmaInsideAStoreSeesTheWholeInstructionDone)
{
    // In the last two, the control word is not the last that is stored.
    const GuestCode PROGRAMS[] = {
        ARM_GUEST("mov lr, #9; cmp r0, r0; stm r0!, {r1-r3}; mov r5, r8"),
        THUMB_GUEST("mov lr, r7; cmp r0, r0; stm r0!, {r1-r3}; mov r5, r8"),
        ARM_GUEST("mov lr, #9; cmp r0, r0; stm r0!, {r1-r4}; mov r5, r8"),
        THUMB_GUEST("mov lr, r7; cmp r0, r0; stm r0!, {r1-r4}; mov r5, r8"),
    };
    for (const GuestCode& code : PROGRAMS) {
        SCOPED_TRACE(&code - PROGRAMS);
        allow(IRQ_DMA3);
        r(0) = region_start(REGION_IO) + REG_DMA0SAD + 3 * DMA_REG_STRIDE;
        r(1) = ROM;
        r(2) = EWRAM;
        r(3) = (DMACNT_ENABLE | DMACNT_IRQ) << 16 | 1;
        r(6) = 6;
        // stm stores the source, the destination and this control word, which starts a transfer of
        // one unit at once. It is over, and its interrupt raised, while stm is still under way.
        r(7) = 9;
        run(code);
        EXPECT_EQ(r(5), 1u);
        EXPECT_EQ(r(10) & ~PSR_THUMB, FLAG_Z_AND_C | PSR_MODE_SYSTEM);
        // mov, cmp and stm are done, so the link is the fourth instruction plus 4: 0x08000010 in
        // Arm, 0x0800000A in Thumb.
        EXPECT_EQ(r(11), ROM + 3 * instruction_size(code.set) + 4);
        EXPECT_EQ((std::array{r(2), r(6), r(SLOT_LR)}), (std::array{EWRAM, 6u, 9u}));
    }
}

using Timekeeping = GuestTest;

// A block is charged where it is left, however far past its budget that is.
TEST_F(Timekeeping, LoopsOfAnyLengthRunAsManyInstructionsInAFrame)
{
    constexpr u32 ADD_1_TO_R0 = 0xE2800001;
    constexpr u32 FRAMES = 10;
    std::vector<double> per_frame;
    for (const u32 additions : {20, 200, 2000}) {
        restart();
        place_words(ROM, {ADD_1_TO_R0}, additions);
        // The branch is word number additions and counts from two words past itself, so it needs
        // -additions - 2 to reach word 0: 0xFFFFEA for 20.
        place_words(ROM + 4 * additions, {0xEA000000 | ((-additions - 2) & 0xFFFFFF)}); // b ROM
        go_to(ROM, InstructionSet::Arm);
        run_frames();
        const u32 before = r(0);
        run_frames(FRAMES);
        // r0 counts only the additions; in the shortest loop 20 of them stand for 21 instructions.
        per_frame.push_back(double(r(0) - before) * (additions + 1) / additions / FRAMES);
    }
    constexpr double CYCLES_PER_INSTRUCTION = 6; // a word from the cartridge
    EXPECT_NEAR(per_frame[0], CYCLES_PER_FRAME / CYCLES_PER_INSTRUCTION, per_frame[0] * 0.03);
    // A pass of the longest loop takes 2001 * 6 = 12006 cycles and can go far past its budget. The
    // rates agree only if that excess is taken off what follows.
    for (const double instructions : per_frame)
        EXPECT_NEAR(instructions, per_frame[0], per_frame[0] * 0.03);
}

// Each call's store changes a word of its own block in the first routine, and throws it away, but not in the
// second. The instructions that ran before the store are charged all the same.
TEST_F(Timekeeping, ARoutineWhoseStoreThrowsItsOwnBlockAwayIsChargedForWhatRan)
{
    constexpr u32 ROUTINE = IWRAM + 0x1000;
    constexpr u32 FRAMES = 4;
    // Must agree with the .rept 8 in the caller, which adds this much to r8 for each call.
    constexpr u32 PADDING = 8;
    const GuestCode ROUTINES[] = {
        ARM_GUEST("ldr r1, 2f; adds r1, r1, #1; str r1, 2f; bne 3f; 2: .word 0; 3: bx lr"),
        ARM_GUEST("ldr r1, 2f; adds r1, r1, #1; str r1, 2f; bne 3f; 3: bx lr; 2: .word 0"),
    };
    // By hand, from a fetch of 6 cycles from the cartridge and 1 from internal work RAM, 2 more for a load
    // and 1 more for a store; the word that the branch skips costs nothing.
    constexpr double CALLER_CYCLES = 6 * (3 + PADDING);
    // ldr 1 + 2, adds 1, str 1 + 1, bne 1 and bx 1 make 8; with the caller's 6 * 11 = 66, a call
    // takes 74 cycles.
    constexpr double ROUTINE_CYCLES = 3 + 1 + 2 + 1 + 1;
    for (const GuestCode& routine : ROUTINES) {
        restart();
        place(ROUTINE, routine);
        r(4) = ROUTINE;
        place(ROM, ARM_GUEST("1: mov lr, pc; bx r4; .rept 8; add r8, r8, #1; .endr; b 1b"));
        go_to(ROM, InstructionSet::Arm);
        run_frames();
        const u32 before = r(8);
        run_frames(FRAMES);
        const double calls = double(r(8) - before) / PADDING / FRAMES;
        const double expected = CYCLES_PER_FRAME / (CALLER_CYCLES + ROUTINE_CYCLES);
        EXPECT_NEAR(calls, expected, expected * 0.03) << "routine " << &routine - ROUTINES;
        EXPECT_EQ(test_host.frames_held, 0);
    }
}

using Leaving = GuestTest;

TEST_F(Leaving, LoopsWithoutADirectBranchStillReachTheTimingLoop)
{
    const GuestCode PROGRAMS[] = {
        ARM_GUEST("bx r0"),
        ARM_GUEST("ldr pc, [sp]"),
        ARM_GUEST("ldmne sp, {pc}"),
        ARM_GUEST("mrs r1, cpsr; msr spsr_fc, r1; movs pc, r0"),
        ARM_GUEST("add r1, pc, #1; bx r1; .thumb; bx r0"),
        THUMB_GUEST("push {r0}; pop {pc}"),
        THUMB_GUEST("mov pc, r0"),
    };
    for (GuestCode code : PROGRAMS) {
        restart();
        // The programs find their way back to ROM through r0 or through the word at sp, never
        // through a target written in a branch.
        r(0) = ROM;
        place_words(r(SLOT_SP), {ROM});
        run(code);
        EXPECT_EQ(test_host.frames, 1);
    }

    // Empty work RAM is a loop too, through its mirrors.
    restart();
    go_to(IWRAM, InstructionSet::Thumb);
    run_frames();
    EXPECT_EQ(test_host.frames, 1);
}

// cmp sets Z, and the beq at ROM + 4 loops for as long as Z stays set. Had the load brought back
// the place without the flags, the guest would fall through and r1 would end as 1.
TEST_F(Leaving, ALoadedStateTakesEffectWithItsFlags)
{
    const TempDir folder;
    const std::string path = folder.file("state");
    place(ROM, ARM_GUEST("cmp r0, r0; 1: beq 1b; mov r1, #1"));
    place(IWRAM, THUMB_GUEST("movs r1, #2"));
    test_host.on_frame = [&](const u16*) {
        if (test_host.frames == 1) {
            EXPECT_FALSE(state_save(path).failed());
            go_to(IWRAM, InstructionSet::Thumb);
            // In the middle of a run go_to is not enough by itself; this flag goes with it, unlike
            // when translated code is entered afresh.
            r(SLOT_PC_CHANGED) = 1;
        } else if (test_host.frames == 2) {
            EXPECT_EQ(r(1), 2u);
            EXPECT_FALSE(state_load(path).failed());
            g_state_loaded = 1;
        } else {
            guest_end();
        }
    };
    // Entered directly, because run_frames would put its own callback in place of this one.
    enter_translated_code(cycles_to_event);
    EXPECT_EQ(r(1), 0u);
    EXPECT_EQ(r(SLOT_PC), ROM + 4);
}

TEST_F(Leaving, ABadJumpStopsTheGuestAndTellsTheHost)
{
    // In the fourth case the b is the third instruction, at 0x08000008, so its target is
    // 0x07FFFE08. The bad target of the beq before it must do nothing, as that branch is not
    // taken. In the first, bx drops bit 0 of the odd address. r1 shows that the code ahead of the
    // jump ran.
    const struct {
        GuestCode code;
        const char* message;
    } CASES[] = {
        {ARM_GUEST("mov r1, #1; ldr r0, =0x04000003; bx r0"), "bad jump 4000002 (8000000) (0)\n"},
        {ARM_GUEST("mov r1, #1; mov pc, #0x4000"), "bad jump 4000 (8000000) (0)\n"},
        {THUMB_GUEST("subs r0, #1; movs r1, #1; mov pc, r0"), "bad jump fffffffe (8000000) (0)\n"},
        {ARM_GUEST("beq . - 0x100; mov r1, #1; b . - 0x200"), "bad jump 7fffe08 (8000000) (0)\n"},
        {THUMB_GUEST("beq . - 0x10; movs r1, #1; b . - 0x20"), "bad jump 7ffffe4 (8000000) (0)\n"},
    };
    for (const auto& [code, message] : CASES) {
        restart();
        testing::internal::CaptureStdout();
        run(code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), message);
        EXPECT_TRUE(test_host.guest_stopped);
        EXPECT_EQ(test_host.frames, 0);
        EXPECT_EQ(r(1), 1u);
    }
}

TEST_F(Leaving, CodeThatRunsOffTheEndOfItsMemoryIsABadJump)
{
    for (u32 end : {BIOS_SIZE, region_start(REGION_IO), region_start(REGION_BACKUP)}) {
        for (InstructionSet set : {InstructionSet::Arm, InstructionSet::Thumb}) {
            restart();
            // Clears the last two words of the BIOS, so that the guest runs through them to the
            // end.
            place_words(BIOS_SIZE - 8, {0, 0});
            go_to(end - 8, set);
            testing::internal::CaptureStdout();
            run_frames();
            std::ostringstream expected;
            // The space after the number keeps 4000 from matching 4000000.
            expected << "bad jump " << std::hex << end << " ";
            EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with(expected.str())) << expected.str();
        }
    }
}

TEST_F(Leaving, RandomBytesEndInAFrameOrABadJump)
{
    constexpr u32 STARTS[] = {ROM, EWRAM + EWRAM_SIZE - 0x100, IWRAM + IWRAM_SIZE - 0x100};
    std::mt19937 random(7);
    Bytes code(0x200);
    testing::internal::CaptureStdout();
    for (int round = 0; round < 300; ++round) {
        restart();
        const u32 start = STARTS[round % std::size(STARTS)];
        // Passed by reference because generate copies its generator: with a copy, the registers
        // below would be drawn from the same numbers as the code.
        std::ranges::generate(code, std::ref(random));
        place(start, code);
        // Registers point just either side of the start of a region or of a page.
        for (u32 guest = 0; guest < SLOT_PC; ++guest)
            r(guest) = (random() & 0x1F018000) + random() % 64 - 32;
        go_to(start, InstructionSet(round % 2));
        run_budget(DRAW_CYCLES);
        // Exactly one of the two must hold: a frame ended, or a bad jump stopped the guest.
        EXPECT_NE(test_host.frames == 1, test_host.guest_stopped) << round;
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(Leaving, GuestsComeAndGoOnAStackThatDoesNotGrow)
{
    // Collects where the registers lie while each guest runs. A single address over all 20 runs
    // means that each one left the stack as it found it.
    std::set<const u32*> frames;
    for (int game = 0; game < 20; ++game) {
        restart();
        // Every other one is ended while it is halted.
        place(ROM, ARM_GUEST("mov r5, #0x04000000; cmp r0, #1; strbeq r5, [r5, #0x301]"));
        r(0) = game % 2;
        test_host.on_frame = [&](const u16*) {
            frames.insert(register_file_ptr);
            guest_end();
        };
        enter_translated_code(cycles_to_event);
        EXPECT_EQ(test_host.frames, 1);
        EXPECT_FALSE(test_host.guest_stopped);
        EXPECT_EQ(register_file_ptr, register_file);
        EXPECT_EQ(r(5), region_start(REGION_IO));
    }
    EXPECT_EQ(frames.size(), 1u);
}

} // namespace
