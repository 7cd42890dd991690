/*
 * Checks the guest's register file by setting slots directly, calling the functions that act on
 * them, and reading the slots back. A CPSR write answers with 0 when no interrupt is taken and
 * with the vector when one is; an exception return answers with the address to go on from. The
 * register file is global, so each test relies on the fixture's fresh start.
 */
#include "tests/core/machine.h"

#include <algorithm>

namespace {

using GuestState = Machine;

void write_cpsr(u32 value)
{
    EXPECT_EQ(after_cpsr_write(value, PSR_CONTROL, ROM), 0u);
}

TEST_F(GuestState, ModesKeepTheirOwnStacksAndFiqItsOwnHighRegisters)
{
    guest_slot(8) = 8;
    for (const auto& [mode, stack] : {std::pair{PSR_MODE_SUPERVISOR, 0x03007FE0u},
                                      {PSR_MODE_IRQ, 0x03007FA0},
                                      {PSR_MODE_SYSTEM, 0x03007F00}}) {
        write_cpsr(mode);
        EXPECT_EQ(guest_slot(SLOT_SP), stack);
        EXPECT_EQ(guest_slot(8), 8u);
    }

    write_cpsr(PSR_MODE_FIQ);
    guest_slot(8) = 88;
    write_cpsr(PSR_MODE_USER);
    EXPECT_EQ(guest_slot(8), 8u);
    write_cpsr(PSR_MODE_FIQ);
    EXPECT_EQ(guest_slot(8), 88u);
    write_cpsr(PSR_MODE_IRQ);
    EXPECT_EQ(guest_slot(8), 8u) << "FIQ mode left for another mode than it was entered from";

    // 0x05 names no ARM mode, yet it must still get an index in range; a saved state with index 7
    // is refused.
    write_cpsr(0x05);
    EXPECT_EQ(guest_slot(SLOT_MODE_INDEX), 6u);
}

TEST_F(GuestState, AnInterruptSavesWhereAndHowTheGuestStood)
{
    guest_slot(SLOT_PC) = ROM + 0x100;
    guest_slot(SLOT_LR) = 0x1234;
    guest_slot(SLOT_CPSR) = 0x6000003F;
    enable_interrupts(IRQ_VBLANK);
    request_interrupt(IRQ_VBLANK);

    EXPECT_EQ(guest_slot(SLOT_PC), 0x18u);
    EXPECT_EQ(guest_slot(SLOT_CPSR), 0xD2u);
    EXPECT_EQ(guest_slot(SLOT_LR), ROM + 0x104);
    EXPECT_EQ(current_spsr(), 0x6000003Fu);
    EXPECT_TRUE(guest_slot(SLOT_PC_CHANGED));

    // The request is acknowledged before the return, or it would still be pending and be taken
    // again. Back in system mode, that mode's own LR of 0x1234 shows once more.
    bus_write16(IO + REG_IF, IRQ_VBLANK);
    guest_slot(SLOT_CPSR) = current_spsr();
    EXPECT_EQ(after_exception_return(ROM + 0x100), ROM + 0x100);
    EXPECT_EQ(guest_slot(SLOT_LR), 0x1234u);
}

TEST_F(GuestState, AMaskedRequestWaitsForTheNextControlWriteOrReturn)
{
    bus_write16(IO + REG_IE, IRQ_VBLANK);
    request_interrupt(IRQ_VBLANK);
    // Neither the master enable, nor a request whose source is not in IE, nor a write to the flags
    // alone takes the waiting interrupt.
    bus_write16(IO + REG_IME, 1);
    request_interrupt(IRQ_HBLANK);
    EXPECT_EQ(after_cpsr_write(0x8000001F, PSR_FLAGS, ROM), 0u);
    write_cpsr(PSR_MODE_SYSTEM | PSR_IRQ_DISABLE);
    request_interrupt(IRQ_VBLANK);
    EXPECT_EQ(guest_slot(SLOT_PC), ROM);

    EXPECT_EQ(after_cpsr_write(PSR_MODE_SYSTEM, PSR_CONTROL, ROM + 8), VECTOR_IRQ);
    EXPECT_EQ(guest_slot(SLOT_LR), ROM + 12);

    // The request was never acknowledged, so a return into a CPSR without the disable bit takes it
    // at once, with LR at ROM + 0x20 + 4.
    guest_slot(SLOT_CPSR) = PSR_MODE_IRQ;
    EXPECT_EQ(after_exception_return(ROM + 0x20), VECTOR_IRQ);
    EXPECT_EQ(guest_slot(SLOT_LR), ROM + 0x24);
    EXPECT_EQ(current_spsr(), PSR_MODE_IRQ);
}

TEST_F(GuestState, DivisionTruncatesAndNeverFaults)
{
    constexpr s32 LEAST = INT32_MIN;
    // By zero, 5 gives 1 and -5 gives -1, with the dividend as remainder. INT32_MIN / -1 wraps to
    // INT32_MIN, and so does its magnitude.
    const struct {
        s32 dividend, divisor, quotient, remainder, magnitude;
    } cases[] = {
        {-7, 2, -3, -1, 3}, {7, -2, -3, 1, 3},  {7, -1, -7, 0, 7},
        {5, 0, 1, 5, 1},    {-5, 0, -1, -5, 1}, {LEAST, -1, LEAST, 0, LEAST},
    };
    for (const auto& division : cases) {
        guest_slot(0) = division.dividend;
        guest_slot(1) = division.divisor;
        bios_div();
        EXPECT_EQ(std::tuple(s32(guest_slot(0)), s32(guest_slot(1)), s32(guest_slot(3))),
                  std::tuple(division.quotient, division.remainder, division.magnitude));
    }
}

TEST_F(GuestState, AMovedRegisterFileKeepsNothingOfWhatLayThere)
{
    u32 frame[SLOT_COUNT];
    std::ranges::fill(frame, 0xDEADBEEF);
    move_register_file(frame);
    EXPECT_EQ(&guest_slot(0), frame);
    EXPECT_EQ(frame[SLOT_PC], ROM);
    EXPECT_EQ(std::count(frame + 32, frame + SLOT_COUNT, 0), 32);
    // The frame lies on this function's stack, so the registers must move back before it ends.
    move_register_file(register_file);
}

} // namespace
