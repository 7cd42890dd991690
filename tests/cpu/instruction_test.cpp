// What the ARM7TDMI does where the host processor cannot say: alignment, modes, exceptions, branches.
#include "core/gamedb.h"
#include "tests/cpu/guest_fixture.h"

namespace {

using Instructions = GuestTest;

TEST_F(Instructions, MisalignedAccessesRotateAndAlignInEveryKindOfMemory)
{
    // Where the flags are set after each access, the block makes its accesses itself as far as it can.
    const GuestCode PROGRAMS[] = {
        ARM_GUEST(R"(
            ldr r1, =0x84332211
            str r1, [r0, #3]
            ldr r2, [r0]
            ldr r3, [r0, #1]
            ldr r4, [r0, #3]
            ldrh r5, [r0, #3]
            ldrsh r6, [r0, #3]
            ldrsh r7, [r0, #2]
            ldrsb r8, [r0, #3]
            strh r1, [r0, #3]
            ldr r9, [r0]
            add r0, #1
            ldm r0, {r10}
        )"),
        ARM_GUEST(R"(
            ldr r1, =0x84332211
            str r1, [r0, #3]; movs r12, #0
            ldr r2, [r0]; movs r12, #0
            ldr r3, [r0, #1]; movs r12, #0
            ldr r4, [r0, #3]; movs r12, #0
            ldrh r5, [r0, #3]; movs r12, #0
            ldrsh r6, [r0, #3]; movs r12, #0
            ldrsh r7, [r0, #2]; movs r12, #0
            ldrsb r8, [r0, #3]; movs r12, #0
            strh r1, [r0, #3]; movs r12, #0
            ldr r9, [r0]; movs r12, #0
            add r0, #1
            ldm r0, {r10}; movs r12, #0
        )"),
    };
    // The last word of a page of each work RAM, video memory, and the palette, which only the bus reaches.
    for (const GuestCode& program : PROGRAMS) {
        for (u32 address : {EWRAM + 0x7FFC, IWRAM + 0x7FFC, 0x06017FFCu, 0x050003FCu}) {
            SCOPED_TRACE(address);
            restart();
            r(0) = address;
            run(program);
            // These are r2 to r10. The word store at offset 3 is aligned down. A word load at
            // offset 1 rotates right by 8, giving 0x11843322, and ldrh at offset 3 rotates the
            // halfword 0x8433 to 0x33000084. A misaligned ldrsh loads just the signed byte, 0x84.
            // The strh puts 0x2211 in the upper half, and ldm aligns its address without rotating.
            const std::vector<u32> expected = {0x84332211, 0x11843322, 0x33221184, 0x33000084, 0xFFFFFF84,
                                               0xFFFF8433, 0xFFFFFF84, 0x22112211, 0x22112211};
            EXPECT_EQ(std::vector(&r(2), &r(11)), expected) << "program " << &program - PROGRAMS;
            EXPECT_EQ(word_at(ewram_byte(0x8000) - RAM_TAG_DISTANCE), 0u) << "the tags behind the page";
        }
    }
}

TEST_F(Instructions, AnAccessKeepsTheFlagsThatAreReadBeforeTheyAreSetAgain)
{
    // Each clears Z, and leaves 1 in r3 where the access has kept it so for the instruction that reads it.
    const GuestCode PROGRAMS[] = {
        ARM_GUEST("movs r0, #1; ldr r1, [r2]; moveq r3, #0; movs r4, #1"),
        ARM_GUEST("movs r0, #1; str r1, [r2]; beq 1f; movs r4, #1; b 2f; 1: mov r3, #0; 2:"),
        ARM_GUEST("movs r0, #1; ldmia r2, {r0, r1}; moveq r3, #0; movs r4, #1"),
        THUMB_GUEST("movs r0, #1; ldr r1, [r2]; bne 1f; movs r3, #0; 1: movs r4, #1"),
        THUMB_GUEST(
            "movs r0, #1; strh r1, [r2]; ldrb r1, [r2, #1]; beq 1f; movs r4, #1; b 2f; 1: movs r3, #0; 2:"),
        THUMB_GUEST("movs r0, #1; pop {r0}; beq 1f; movs r4, #1; b 2f; 1: movs r3, #0; 2:"),
    };
    for (const GuestCode& program : PROGRAMS) {
        restart();
        r(2) = EWRAM + 0x100;
        r(3) = 1;
        // Only the program with the pop needs the stack pointer; the others go through r2.
        r(13) = EWRAM + 0x200;
        run(program);
        EXPECT_EQ(r(3), 1u) << "program " << &program - PROGRAMS;
    }
}

TEST_F(Instructions, FlagsSurviveEveryPathThroughTheStubs)
{
    // Sets Z and V alone. The loop visits the regions from 0x02000000 to 0x07000000 without an
    // instruction that sets flags. It ends by arithmetic: r0 >> 27 is 0 until r0 reaches
    // 0x08000000, so the add to pc lands on the branch back, and then it is 1 and lands on the
    // swi.
    run(ARM_GUEST(R"(
        msr cpsr_f, #0x50000000
        mov r0, #0x02000000
    1:  ldr r1, [r0, #0x40]
        ldrsh r1, [r0, #0x41]
        strb r1, [r0, #0x40]
        strh r1, [r0, #0x40]
        add r0, #0x40
        stm r0, {r1, r2}
        sub r0, #0x40
        add r0, #0x01000000
        mov r2, r0, lsr #27
        add pc, pc, r2, lsl #2
        nop
        b 1b
        swi 0x060000
        mrs r4, cpsr
    )"));
    // Z and V as they were set, and 0x1F for system mode.
    EXPECT_EQ(r(4), 0x5000001Fu);
}

TEST_F(Instructions, AddressesBeyondTheMapsAreOpenBus)
{
    place_words(IWRAM, {0x12345678});
    // The program uses 0x13000000 and 0x16000000, which differ from the starts of internal work
    // RAM and video memory only in bit 28. A lookup that dropped the high bits would let the
    // stores through to them.
    r(0) = 0x10000000 + IWRAM;
    run(ARM_GUEST(R"(
        str r0, [r0]
        stm r0, {r0, r1}
        add r2, r0, #0x03000000
        strh r0, [r2]
        ldr r1, [r0]
        b .
        nop
        .word 0xCAFEF00D
    )"));
    EXPECT_EQ(word(IWRAM), 0x12345678u);
    EXPECT_EQ(word(region_start(REGION_VRAM)), 0u);
    EXPECT_EQ(r(1), 0xCAFEF00D);
}

TEST_F(Instructions, OnlyTheBiosCanReadTheBios)
{
    // The handler reads the word at 0x200 from inside the BIOS, and the program then reads the
    // same address from the cartridge. The bx lr does not restore the CPSR, so the program goes on
    // in supervisor mode, where r0 to r3 are still the same registers.
    place(VECTOR_SWI, ARM_GUEST("ldr r1, [r0]; bx lr"));
    place_words(0x200, {0xB105B105});
    r(0) = 0x200;
    // The later rounds find the way back in the jump cache; the nop keeps it off the vector's entry there.
    run(ARM_GUEST(R"(
        mov r3, #3
        nop
    1:  swi 0
        ldr r2, [r0]
        subs r3, #1
        bne 1b
    )"));
    // Each round loads r1 and r2 again, so these checks see the last round.
    EXPECT_EQ(r(1), 0xB105B105);
    EXPECT_EQ(r(2), BIOS_OPEN_BUS_AFTER_RESET);
}

TEST_F(Instructions, SwapExchangesWordsAndBytes)
{
    place_words(IWRAM, {0x44332211});
    r(0) = IWRAM;
    run(ARM_GUEST("ldr r1, =0xA0B0C0D0; swp r1, r1, [r0]; swpb r2, r1, [r0]"));
    // The swp hands back the old word and stores 0xA0B0C0D0. The swpb then stores the low byte of
    // r1, 0x11, and returns the 0xD0 it replaces, extended with zeros.
    EXPECT_EQ(r(1), 0x44332211u);
    EXPECT_EQ(r(2), 0xD0u);
    EXPECT_EQ(word(IWRAM), 0xA0B0C011);
}

TEST_F(Instructions, StoreMultipleStoresTheOldBaseOnlyWhenItComesFirst)
{
    const GuestCode PROGRAMS[] = {
        ARM_GUEST(".inst 0xE8A00003; .inst 0xE8A20006"), // stmia r0!, {r0, r1}; stmia r2!, {r1, r2}
        THUMB_GUEST(".inst.n 0xC003; .inst.n 0xC206"),
    };
    for (GuestCode code : PROGRAMS) {
        restart();
        // The odd base shows that the address is aligned while the value stored for r0 keeps its
        // bit 0.
        r(0) = IWRAM + 1;
        r(2) = IWRAM + 0x10;
        run(code);
        EXPECT_EQ(word(IWRAM), IWRAM + 1);
        // Here r2 is second in the list, so the base already written back is stored: 0x10 plus two
        // words is 0x18.
        EXPECT_EQ(word(IWRAM + 0x14), IWRAM + 0x18);
    }
}

TEST_F(Instructions, TheSBitOfABlockTransferReachesTheUserRegisters)
{
    place_words(IWRAM + 0x20, {21, 22, 23, 24});
    // System mode shares the user registers, so they start as 1, 2, 3 and 4. The program then goes
    // through IRQ mode to FIQ mode, which has its own r9, sp and lr, and gives those 12, 13 and
    // 14. With the S bit and no pc in the list, stm and ldm pass these by, so 12 to 14 must
    // survive the load.
    run(ARM_GUEST(R"(
        mov r0, #0x03000000
        mov r7, #1; mov r9, #2; mov sp, #3; mov lr, #4
        msr cpsr_c, #0x12
        msr cpsr_c, #0x11
        mov r9, #12; mov sp, #13; mov lr, #14
        stm r0, {r7, r9, sp, lr}^
        add r0, #0x20
        ldm r0, {r7, r9, sp, lr}^
        mov r1, r9; mov r2, sp; mov r3, lr
        msr cpsr_c, #0x1F
    )"));
    EXPECT_EQ((std::array{word(IWRAM), word(IWRAM + 4), word(IWRAM + 8), word(IWRAM + 12)}),
              (std::array{1u, 2u, 3u, 4u}));
    EXPECT_EQ((std::array{r(1), r(2), r(3)}), (std::array{12u, 13u, 14u}));
    EXPECT_EQ((std::array{r(7), r(9), r(13), r(14)}), (std::array{21u, 22u, 23u, 24u}));
}

TEST_F(Instructions, LoadMultipleWithTheSBitAndPcReturnsFromAnException)
{
    // With pc in the list, the S bit no longer selects the user registers: lr is loaded into the
    // IRQ bank, and the SPSR is copied to the CPSR. Its T bit is set, so the code at the label
    // runs as Thumb. The user lr must still be 77.
    run(ARM_GUEST(R"(
        mov lr, #77
        msr cpsr_c, #0x12
        ldr r0, =0x6000003F
        msr spsr_fc, r0
        adr r1, 1f
        push {r0, r1}
        ldm sp!, {lr, pc}^
        .thumb
    1:  mov r2, lr
    )"));
    EXPECT_EQ(r(SLOT_CPSR), FLAG_Z_AND_C | PSR_THUMB | PSR_MODE_SYSTEM);
    EXPECT_EQ(r(2), 77u);
    // The push and the ldm with writeback cancel out, so the IRQ stack pointer is back where it
    // began.
    EXPECT_EQ(banked_registers[MODE_IRQ][SLOT_SP - FIRST_BANKED_SLOT], 0x03007FA0u);
    EXPECT_EQ(banked_registers[MODE_IRQ][SLOT_LR - FIRST_BANKED_SLOT], 0x6000003Fu);
}

TEST_F(Instructions, StatusWritesHonourTheirFieldsAndNeverChangeTheState)
{
    run(ARM_GUEST(R"(
        cmp r0, r0
        msr cpsr_c, #0x33
        mrs r2, cpsr
        ldr r0, =0x10203040
        msr spsr_fsxc, r0
        msr spsr_f, #0xF0000000
        mvn r0, #0
        msr spsr_x, r0
        mrs r1, spsr
    )"));
    // The SPSR goes from 0x10203040 to 0xF0203040 by the write to the top byte, then to 0xF020FF40
    // by the write of ones to bits 8-15.
    EXPECT_EQ(r(1), 0xF020FF40);
    // The value 0x33 has the T bit set as well as supervisor mode. Only the mode may take effect,
    // and the flags keep what the cmp left.
    EXPECT_EQ(r(2), FLAG_Z_AND_C | PSR_MODE_SUPERVISOR);
}

TEST_F(Instructions, ASoftwareInterruptEntersSupervisorModeWithInterruptsOff)
{
    const GuestCode PROGRAMS[] = {
        ARM_GUEST("cmp r0, r0; swi 0x050000; mov r6, #9"),
        THUMB_GUEST("cmp r0, r0; swi 5; mov r6, r8"),
    };
    for (GuestCode code : PROGRAMS) {
        restart();
        // r8 is not banked in supervisor mode, so the Thumb program can fetch the handler's 9 from
        // it. The movs to pc also restores the CPSR, and with it Thumb state.
        place(VECTOR_SWI, ARM_GUEST("mrs r1, cpsr; mrs r2, spsr; mov r3, lr; mov r8, #9; movs pc, lr"));
        run(code);
        const u32 cpsr = FLAG_Z_AND_C | PSR_MODE_SYSTEM | (code.set == InstructionSet::Thumb ? PSR_THUMB : 0);
        EXPECT_EQ(r(1), FLAG_Z_AND_C | PSR_IRQ_DISABLE | PSR_MODE_SUPERVISOR);
        EXPECT_EQ(r(2), cpsr);
        // The swi is the second instruction, so the return address is two instructions in: ROM + 8
        // for ARM, ROM + 4 for Thumb.
        EXPECT_EQ(r(3), ROM + 2 * instruction_size(code.set));
        EXPECT_EQ(r(6), 9u);
        EXPECT_EQ(r(SLOT_CPSR), cpsr);
    }
}

TEST_F(Instructions, DivisionIsDoneWithoutTheBios)
{
    for (GuestCode code : {ARM_GUEST("swi 0x060000"), THUMB_GUEST("swi 6")}) {
        restart();
        // An empty program is just a branch to itself, so a swi that really entered the BIOS would
        // never deliver a result.
        place(VECTOR_SWI, ARM_GUEST(""));
        r(0) = -7;
        r(1) = 2;
        run(code);
        // The quotient is rounded towards zero, the remainder has the sign of the dividend, and r3
        // gets the absolute quotient.
        EXPECT_EQ((std::array{r(0), r(1), r(3)}), (std::array{-3u, -1u, 3u}));
    }
}

TEST_F(Instructions, ABranchIntoAConditionGroupStillTestsTheCondition)
{
    run(ARM_GUEST(R"(
        cmp r0, #1
        bne 1f
        addeq r1, #1
    1:  addeq r1, #2
        addne r1, #4
    )"));
    // The branch lands on the second of two addeq instructions. If only the head of the group
    // tested the condition, this would be 6.
    EXPECT_EQ(r(1), 4u);
}

TEST_F(Instructions, AThumbCallWorksWhenItsHalvesAreParted)
{
    // The target is 0x1102 beyond the pc that the call reads, which is 1 << 12 plus 0x102, so both
    // halves carry part of the offset.
    const GuestCode call = THUMB_GUEST("bl 1f; b .; .space 0x1100; 1: movs r0, #5");
    // The scan stops before each of these.
    for (u32 stop : {IWRAM + 0x7FF0, EWRAM + 0x3FFF0, IWRAM + 0x100}) {
        restart();
        gate_pc_list[0] = IWRAM + 0x100;
        gate_pc_count = 1;
        // Starting two bytes early puts the first half before the stop and the second half on it.
        run(call, stop - 2);
        EXPECT_EQ(r(0), 5u);
        EXPECT_EQ(r(SLOT_LR), (stop + 2) | 1);
    }

    restart();
    // The second half alone jumps to lr plus its offset, here 0. ROM + 8 is the movs, past the
    // branch to itself.
    r(SLOT_LR) = ROM + 8;
    run(THUMB_GUEST("bne 1f; .inst.n 0xF123; 1: .inst.n 0xF800; b .; movs r0, #6"));
    EXPECT_EQ(r(0), 6u) << "a branch to the second half";
}

TEST_F(Instructions, TheSameBytesRunAsArmAndAsThumbCode)
{
    // As ARM: add r2, r2, #1; bx lr. As Thumb: movs r0, #1; b 0x50A.
    for (u32 address : {ROM + 0x1000, IWRAM, 0x1000u}) {
        restart();
        place_words(address, {0xE2822001, 0xE12FFF1E});
        place(address + 0x50A, THUMB_GUEST("adds r3, #1; bx lr"));
        r(4) = address;
        r(5) = address | 1;
        // The mov leaves the address behind the bx in lr, with bit 0 clear, so even the Thumb
        // routine returns to ARM state. The second round calls both again when each has already
        // run at that address.
        run(ARM_GUEST(".rept 2; mov lr, pc; bx r4; mov lr, pc; bx r5; .endr"));
        EXPECT_EQ((std::array{r(2), r(3)}), (std::array{2u, 2u}));
    }
}

TEST_F(Instructions, TheBudgetIsSpentWithTheFirstCycleBeyondIt)
{
    place(IWRAM, ARM_GUEST("1: add r0, #1; b 1b"));
    go_to(IWRAM, InstructionSet::Arm);
    run_budget(100);
    // At two cycles a round, 50 rounds spend exactly 100, which is not yet beyond the budget, so a
    // 51st runs.
    EXPECT_EQ(r(0), 51u);

    r(0) = 0;
    // The address of the b, the second instruction of the loop.
    idle_branch_pc = EWRAM + 4;
    run(ARM_GUEST("1: add r0, #1; b 1b"), EWRAM);
    EXPECT_EQ(r(0), 2 * LINES_PER_FRAME) << "an idle loop goes round once for each event";
}

} // namespace
