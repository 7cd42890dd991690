// The resets, and the calls that only answer or set a register.
#include "core/bus.h"
#include "tests/bios/bios_fixture.h"

namespace {

constexpr u32 IO = region_start(REGION_IO);
constexpr u32 RESET_FLAG = IWRAM + 0x7FFA;

class System : public BiosTest {
protected:
    // A restarted program spins at its entry.
    void SetUp() override
    {
        BiosTest::SetUp();
        place(ROM, ARM_GUEST(""));
        place(EWRAM, ARM_GUEST(""));
        // Memory, banked registers and SPSR are made non-zero first. Otherwise the zeros and
        // stacks that expect_restart_at looks for might have been there all along.
        place_words(IWRAM + 0x7F00, {0x11111111}, 64);
        banked_registers[MODE_IRQ][SLOT_SP - FIRST_BANKED_SLOT] = IWRAM + 0x100;
        banked_registers[MODE_IRQ][SLOT_LR - FIRST_BANKED_SLOT] = spsr_table[MODE_IRQ] = 0x10;
    }

    static void expect_restart_at(u32 entry)
    {
        run_frames(2);
        EXPECT_EQ(r(SLOT_PC), entry);
        EXPECT_EQ(r(SLOT_CPSR), PSR_MODE_SYSTEM);
        EXPECT_EQ(std::vector(&r(0), &r(SLOT_SP)), std::vector<u32>(SLOT_SP));
        EXPECT_EQ(r(SLOT_SP), 0x03007F00u);
        for (const auto& [mode, stack] : {std::pair{MODE_IRQ, 0x03007FA0u}, {MODE_SUPERVISOR, 0x03007FE0u}}) {
            EXPECT_EQ(banked_registers[mode][SLOT_SP - FIRST_BANKED_SLOT], stack);
            EXPECT_EQ(banked_registers[mode][SLOT_LR - FIRST_BANKED_SLOT], 0u);
            EXPECT_EQ(spsr_table[mode], 0u);
        }
        EXPECT_EQ(bytes_at(IWRAM + 0x7E00, 0x200), Bytes(0x200));
    }
};

BIOS_TEST_SUITE(System);

TEST_P(System, SoftResetEntersWhereTheFlagSaysAndKeepsTheMemory)
{
    place_words(IWRAM + 0x7DFC, {123});
    for (const u32 entry : {ROM, EWRAM}) {
        // The flag byte is 0 for ROM and 1 for EWRAM. It is written in each pass because it lies
        // in the 0x200 bytes that a reset clears.
        place(RESET_FLAG, Bytes{entry == EWRAM});
        prepare_call(BiosCall::SoftReset);
        expect_restart_at(entry);
        EXPECT_EQ(word(IWRAM + 0x7DFC), 123u);
    }
}

TEST_P(System, HardResetClearsTheMachineAndEntersTheCartridge)
{
    io16(REG_IME) = 1;
    prepare_call(BiosCall::HardReset);
    expect_restart_at(ROM);
    EXPECT_EQ(word(EWRAM), 0u);
    EXPECT_EQ(io16(REG_IME), 0);
}

TEST_P(System, AJumpToZeroRestartsTheCartridgeEvenFromUserMode)
{
    // With bit 0 of the target clear, bx goes on in ARM state from either set. User mode cannot
    // change its own mode bits, yet system mode and fresh banked stacks are expected afterwards.
    const GuestCode jump = GetParam() == InstructionSet::Arm ? ARM_GUEST("bx r0") : THUMB_GUEST("bx r0");
    place(IWRAM, jump);
    r(SLOT_CPSR) = PSR_MODE_USER;
    go_to(IWRAM, jump.set);
    expect_restart_at(ROM);
}

TEST_P(System, RegisterRamResetClearsOnlyTheChosenParts)
{
    // Has to read back unchanged from each probed address. Bits 7 and 15 are clear, so the mark
    // starts neither the timer nor the DMA channel that it is written to.
    constexpr u16 MARK = 0x0107;
    const struct {
        u32 flag, address;
        u16 reset_value = 0;
    } probes[] = {
        {0x01, EWRAM},
        {0x01, EWRAM + 0x3FFFE},
        {0x02, IWRAM},
        {0x02, IWRAM + 0x7DFE},
        {0x00, IWRAM + 0x7E00},
        {0x04, 0x050003FE},
        {0x08, VRAM + 0x17FFE},
        {0x10, 0x070003FE},
        {0x20, IO + 0x128},
        {0x20, IO + REG_RCNT, 0x8000},
        {0x40, IO + REG_SOUNDCNT_L},
        {0x40, IO + REG_SOUNDBIAS, 0x200},
        {0x80, IO + REG_BG0CNT},
        {0x80, IO + REG_BG3PD, 0x100},
        {0x80, IO + REG_DMA0CNT_H + 3 * DMA_REG_STRIDE},
        {0x80, IO + REG_TM0CNT_H + 3 * TIMER_REG_STRIDE},
        {0x80, IO + REG_IE},
        {0xFF, IO + REG_DISPCNT, DISPCNT_FORCED_BLANK},
    };
    // One flag is tried in each pass. With 0x02 the two IWRAM probes that carry it read 0, IWRAM +
    // 0x7E00 keeps the mark because its 0x00 matches no flag, and DISPCNT reads forced blank
    // because its 0xFF matches them all.
    for (u32 flag = 0x01; flag <= 0x80; flag <<= 1) {
        // While the sound is off, SOUNDCNT_L ignores writes and the mark would not stick.
        bus_write16(IO + REG_SOUNDCNT_X, 0x80);
        for (const auto& probe : probes)
            bus_write16(probe.address, MARK);
        call(BiosCall::RegisterRamReset, {flag});
        for (const auto& probe : probes)
            EXPECT_EQ(bus_read16(probe.address), probe.flag & flag ? probe.reset_value : MARK)
                << std::hex << "flag " << flag << " at " << probe.address;
    }
}

TEST_P(System, FixedAnswersComeFromAnyModeAndWithThePatchedBytesSet)
{
    bios_area[0x2C] = bios_area[0x39] = 0xFF;
    for (const u32 mode : {PSR_MODE_USER, PSR_MODE_SYSTEM | PSR_IRQ_DISABLE | PSR_FIQ_DISABLE}) {
        r(SLOT_CPSR) = mode;
        EXPECT_EQ(call(BiosCall::GetBiosChecksum), 0xBAAE187Fu);
        EXPECT_EQ(call(BiosCall::MultiBoot, {SOURCE}), 1u);
    }
}

TEST_P(System, UnknownCallsAndThoseOfTheMixerJustReturn)
{
    for (const u8 number : {0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x20, 0x21, 0x22, 0x23, 0x24, 0x2B, 0x80, 0xFF})
        EXPECT_EQ(call(BiosCall(number), {DEST}), DEST);
}

TEST_P(System, EveryEntryOfTheSoundJumpListCanBeCalled)
{
    call(BiosCall::SoundGetJumpList, {DEST});
    EXPECT_EQ(word(DEST + 36 * 4), 0u);

    r(4) = DEST;
    // In ARM state pc reads two instructions ahead, so lr points at the subs behind the bx. The
    // loop keeps its place in r4 and r5, so the entries have to preserve both.
    run(ARM_GUEST("mov r5, #36; 1: ldr r0, [r4], #4; mov lr, pc; bx r0; subs r5, #1; bne 1b"), IWRAM);
    EXPECT_EQ(r(4), DEST + 36 * 4);
}

TEST_P(System, SoundBiasChangesOnlyTheLevel)
{
    // The level 0x123 becomes 0x200 for a non-zero argument and 0 for zero, while the 0x4000 above
    // it stays.
    io16(REG_SOUNDBIAS) = 0x4123;
    call(BiosCall::SoundBias, {5});
    EXPECT_EQ(io16(REG_SOUNDBIAS), 0x4200);
    call(BiosCall::SoundBias, {0});
    EXPECT_EQ(io16(REG_SOUNDBIAS), 0x4000);
}

TEST_P(System, VSyncOffAndOnSwitchOnlyTheDmaThatFeedsAFifo)
{
    constexpr u32 CONTROL1 = REG_DMA0CNT_H + DMA_REG_STRIDE, CONTROL2 = CONTROL1 + DMA_REG_STRIDE;
    // Bits 12 and 13 choose the timing: 0xB640 has both set, the special timing that serves a
    // FIFO, while 0x9200 waits for V-blank. Off clears bit 15 of the first, which gives 0x3640,
    // and On sets it again.
    bus_write16(IO + CONTROL1, 0xB640);
    bus_write16(IO + CONTROL2, 0x9200);
    call(BiosCall::SoundDriverVSyncOff);
    EXPECT_EQ(io16(CONTROL1), 0x3640);
    EXPECT_EQ(io16(CONTROL2), 0x9200);
    call(BiosCall::SoundDriverVSyncOn);
    EXPECT_EQ(io16(CONTROL1), 0xB640);
}

} // namespace
