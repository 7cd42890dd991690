/*
 * Stores values through the bus of the emulated handheld and checks what loads, the host page maps
 * and the device state then show. One group of tests covers the memories, the open bus and the
 * BIOS, the other the I/O registers, both on the Machine fixture. Calling start() inside a test
 * begins a further game, which shows what a restart must reset. Several tests build on the state
 * that their earlier lines left, so the order of statements matters.
 */
#include "tests/core/machine.h"

#include "bios/bios_image.h"
#include "core/keypad.h"
#include "video/video.h"

namespace {

using Bus = Machine;
using Io = Machine;

TEST_F(Bus, EachMemoryRepeatsThroughItsRegion)
{
    // EWRAM repeats after 256 KB, so 0x29004 comes back at 0x29004 + 63 * 0x40000 = 0xFE9004. VRAM
    // repeats after 128 KB, and its last 32 KB appear twice within that, so 0x10010 also shows at
    // 0x18010.
    const struct {
        u32 address, mirror;
    } cases[] = {
        {EWRAM + 0x29004, EWRAM + 0xFE9004}, {IWRAM + 0x7FFC, IWRAM + 0xFFFFFC},
        {PALETTE + 0x3F0, PALETTE + 0x7F0},  {VRAM + 0x10010, VRAM + 0x18010},
        {VRAM + 0x8020, VRAM + 0x28020},     {OAM + 8, OAM + 0x123408},
    };
    for (const auto [address, mirror] : cases) {
        SCOPED_TRACE(mirror);
        bus_write32(mirror, 0x44332211);
        bus_write16(address + 2, 0x8899);
        EXPECT_EQ(bus_read32(address), 0x88992211);
        EXPECT_EQ(bus_read16(mirror + 2), 0x8899u);
        EXPECT_EQ(bus_read8(mirror + 1), 0x22u);
    }
}

TEST_F(Bus, PageMapsAgreeWithTheBusAndLetOnlyWorkRamBeWritten)
{
    for (u32 page = page_of(EWRAM); page < GUEST_PAGE_COUNT; ++page) {
        const u32 address = page * GUEST_PAGE_SIZE + 0x40;
        const u32 region = region_of(address);
        const bool work_ram = region == REGION_EWRAM || region == REGION_IWRAM;
        const bool cartridge_page =
            region >= REGION_ROM && region < REGION_BACKUP && address % (32 * MB) < image.size();

        // Registers and VRAM have a read entry but no write entry, since a direct store would
        // bypass what the bus does on a write, such as acknowledging an interrupt.
        ASSERT_EQ(write_page_map[page], work_ram ? read_page_map[page] : nullptr) << page;
        ASSERT_EQ(read_page_map[page] != nullptr,
                  work_ram || cartridge_page || region == REGION_IO || region == REGION_VRAM)
            << page;
        if (read_page_map[page]) {
            // The page number makes the stored value differ from page to page, so an entry
            // pointing at the wrong block shows up. Where the store has no effect, both ways of
            // reading must still agree.
            bus_write32(address, page);
            ASSERT_EQ(word_at(read_page_map[page] + 0x40), bus_read32(address)) << page;
        }
    }
}

TEST_F(Bus, MisalignedLoadsRotate)
{
    bus_write32(IWRAM, 0x44338011);
    // The aligned word is rotated right by 8 bits per byte of misalignment: 0x44338011 turned by 8
    // gives 0x11443380.
    EXPECT_EQ(bus_read32(IWRAM + 1), 0x11443380u);
    EXPECT_EQ(bus_read32(IWRAM + 3), 0x33801144u);
    // A halfword is rotated as a 32-bit value, so the low byte of 0x8011 ends up in the top byte
    // of the result.
    EXPECT_EQ(bus_read16(IWRAM + 1), 0x11000080u);
    EXPECT_EQ(bus_read16_signed(IWRAM), 0x8011u);
    // At an odd address the signed load extends the single byte there, 0x80, and the result stops
    // at 16 bits: 0xFF80.
    EXPECT_EQ(bus_read16_signed(IWRAM + 1), 0xFF80u);
    EXPECT_EQ(bus_read16_signed(IWRAM + 3), 0x0044u);
}

TEST_F(Bus, DisplayMemoriesEachTakeBytesInTheirOwnWay)
{
    sprite_lists_dirty = 0;
    for (u32 memory : {PALETTE, VRAM, OAM})
        bus_write8(memory + 1, 0xAB);
    EXPECT_EQ(bus_read32(PALETTE), 0u);
    EXPECT_EQ(bus_read32(VRAM), 0xABABu);
    EXPECT_EQ(bus_read32(OAM), 0xAB00u);
    EXPECT_TRUE(sprite_lists_dirty);
}

TEST_F(Bus, PaletteIsConvertedAsItIsWrittenAndClearedForTheNextGame)
{
    bus_write32(PALETTE, 0x03E0001F);
    bus_write32(PALETTE + 4, 0x7FFF7C00);
    bus_write16(PALETTE + 8, 0xFFFF);
    // Red and blue change places and green moves up one bit: 0x03E0 becomes 0x07C0. The unused top
    // bit of a colour lands in the spare low bit of green, which is why 0x7FFF gives 0xFFDF but
    // 0xFFFF gives 0xFFFF.
    EXPECT_EQ(std::vector(palette_rgb565, palette_rgb565 + 6),
              (std::vector<u16>{0xF800, 0x07C0, 0x001F, 0xFFDF, 0xFFFF, 0}));

    sprite_lists_dirty = 0;
    start();
    EXPECT_EQ(palette_rgb565[0], 0);
    EXPECT_TRUE(sprite_lists_dirty);
}

TEST_F(Bus, UnmappedAddressesGiveTheInstructionFetchedLast)
{
    bus_write32(IWRAM + 0x100, 0x44332211);
    bus_write32(IWRAM + 0x104, 0x88776655);
    guest_slot(SLOT_PC) = IWRAM + 0x100;
    // In ARM state the value is the word at PC + 4, and a byte load picks its lane by the address:
    // offset 2 of 0x88776655 is 0x77.
    EXPECT_EQ(bus_read32(0x10000000), 0x88776655);
    EXPECT_EQ(bus_read8(0x01000002), 0x77u);

    guest_slot(SLOT_CPSR) |= PSR_THUMB;
    // In Thumb state the halfword at PC + 2, here 0x4433, fills both halves of the word.
    EXPECT_EQ(bus_read32(0xFFFFFFFC), 0x44334433u);
    EXPECT_EQ(bus_read8(0x01000003), 0x44u);

    guest_slot(SLOT_PC) = 0x01000000;
    // With PC itself in unmapped space there is no instruction to show, and the load must end with
    // zero.
    EXPECT_EQ(bus_read32(0x01000000), 0u);
}

TEST_F(Bus, OnlyTheBiosCanReadTheBios)
{
    bios_map_protected();
    EXPECT_EQ(read_page_map[0], nullptr);
    EXPECT_EQ(bus_read32(0x100), 0xE129F000);
    EXPECT_EQ(bus_read8(3), 0xE1u);

    enable_interrupts(IRQ_VBLANK);
    request_interrupt(IRQ_VBLANK);
    // Taking the interrupt enters the BIOS, which makes its real contents readable until PC leaves
    // it again.
    EXPECT_EQ(read_page_map[0], bios_area);
    EXPECT_EQ(bus_read32(0x100), word_at(bios_image + 0x100));

    guest_slot(SLOT_PC) = ROM;
    EXPECT_EQ(bus_read32(0x100), 0xE55EC002);

    // Beyond the BIOS is the open bus, whoever asks. Only the first page can be read without the bus.
    for (u32 page = 1; page < page_of(region_start(REGION_BIOS + 1)); ++page)
        EXPECT_EQ(read_page_map[page], nullptr) << page;
    bus_write32(IWRAM + 0x104, 0x88776655);
    for (const u32 pc : {IWRAM + 0x100, 0x100u}) {
        guest_slot(SLOT_PC) = pc;
        // The open bus follows PC here too: from 0x100 it shows the BIOS word at 0x104, from IWRAM
        // the word just stored.
        for (const u32 address : {0x4000u, 0x8100u, 0x00FFFFFCu})
            EXPECT_EQ(bus_read32(address), pc < BIOS_SIZE ? word_at(bios_image + 0x104) : 0x88776655)
                << std::hex << address;
    }
}

TEST_F(Io, RegistersStartAsAfterTheBootSequence)
{
    Bytes expected(IO_SIZE);
    expected[0x000] = expected[0x135] = 0x80;
    // These are the high bytes of the scale factors of both affine backgrounds, so each reads
    // 0x0100, which is 1.0 in 8.8 fixed point.
    expected[0x021] = expected[0x027] = expected[0x031] = expected[0x037] = 0x01;
    // Key bits are low while pressed, so ten set bits mean that no key is down.
    halfword_at(&expected[0x130]) = 0x03FF;
    EXPECT_TRUE(same_bytes({io_reg_block, io_reg_block + IO_SIZE}, expected));
}

TEST_F(Io, WritesPastTheRegistersAreLost)
{
    const Bytes before(io_reg_block, std::end(io_reg_block));
    bus_write32(IWRAM, ~0u);
    // The addresses would fall on real registers if the block repeated every 1 KB: 0x04FFF701
    // would be HALTCNT and would stop the CPU.
    for (u32 address : {0x04000400, 0x04000800, 0x04FFF600, 0x04FFF700}) {
        EXPECT_EQ(bus_write32(address, ~0u), ALERT_NONE);
        EXPECT_EQ(bus_write16(address, ~0u), ALERT_NONE);
        EXPECT_EQ(bus_write8(address + 1, ~0u), ALERT_NONE);
        start_dma(0, IWRAM, address, 1, DMACNT_WORDS);
    }
    // Clears the values the loop left in the registers of channel 0, which would otherwise differ
    // from the copy.
    start_dma(0, 0, 0, 0);

    EXPECT_TRUE(same_bytes({io_reg_block, std::end(io_reg_block)}, before));
    EXPECT_EQ(guest_slot(SLOT_HALT_STATE), CPU_RUNNING);
}

TEST_F(Io, WhatTheConsoleOwnsCannotBeWritten)
{
    run_to_line(161);
    bus_write32(IO + REG_DISPSTAT, 0xFFFFFFFE);
    EXPECT_EQ(bus_read32(IO + REG_DISPSTAT), 161u << 16 | 0xFFF9);
    for (u32 offset = 0; offset < 4; ++offset)
        bus_write8(IO + REG_DISPSTAT + offset, 0x06);
    EXPECT_EQ(bus_read32(IO + REG_DISPSTAT), 161u << 16 | 0x0601);

    bus_write32(IO + REG_KEYINPUT, 0x40010000);
    EXPECT_EQ(bus_read32(IO + REG_KEYINPUT), 0x400103FFu);
}

TEST_F(Io, WritingOneAcknowledgesAnInterrupt)
{
    request_interrupt(0x1107);
    bus_write32(IO + REG_IE, 0x00010002);
    bus_write8(IO + REG_IF + 1, 0x10);
    // The word store writes 1 to IF, turning 0x1107 into 0x1106, and the byte store then clears
    // bit 12, leaving 0x0106.
    EXPECT_EQ(bus_read32(IO + REG_IE), 0x01060002u);
}

TEST_F(Io, ReferencePointsFollowWritesOfEveryWidth)
{
    bus_write32(IO + REG_BG2X, 0x0F000000);
    bus_write32(IO + REG_BG2Y, 0x10000005);
    bus_write16(IO + REG_BG3X + 2, 0x0012);
    bus_write32(IO + REG_BG3Y, 0);
    bus_write8(IO + REG_BG3Y + 1, 0x34);
    // The registers hold signed 28-bit numbers: 0x0F000000 has bit 27 set and means -0x1000000,
    // while bit 28 of 0x10000005 is dropped.
    EXPECT_EQ(affine_ref_x[0], -0x1000000);
    EXPECT_EQ(affine_ref_y[0], 5);
    EXPECT_EQ(affine_ref_x[1], 0x120000);
    EXPECT_EQ(affine_ref_y[1], 0x3400);

    // Stands in for a value that drawing has moved on; vertical blanking must reload it from the
    // register.
    affine_ref_y[0] = 99;
    run_to_line(SCREEN_HEIGHT);
    EXPECT_EQ(affine_ref_y[0], 5);
}

TEST_F(Io, TheNextGameStartsFromTheReferencePointsInItsRegisters)
{
    bus_write32(IO + REG_BG2X, 0x00123400);
    bus_write32(IO + REG_BG3Y, 0x0FFFFFFF);
    bus_write16(IO + REG_BG2PD, 0x0300);
    run_to_line(100);

    start();
    for (u32 offset : {REG_BG2X, REG_BG2Y, REG_BG3X, REG_BG3Y})
        ASSERT_EQ(bus_read32(IO + offset), 0u);
    EXPECT_EQ(affine_ref_x[0], 0);
    EXPECT_EQ(affine_ref_y[0], 0);
    EXPECT_EQ(affine_ref_x[1], 0);
    EXPECT_EQ(affine_ref_y[1], 0);
}

TEST_F(Io, OnlyAChangeOfDisplayModeInvalidatesTheSpriteLists)
{
    sprite_lists_dirty = 0;
    bus_write16(IO + REG_DISPCNT, 0x1F00);
    EXPECT_FALSE(sprite_lists_dirty);
    bus_write8(IO + REG_DISPCNT, 3);
    EXPECT_TRUE(sprite_lists_dirty);
    EXPECT_EQ(bus_read16(IO + REG_DISPCNT), 0x1F03u);
}

TEST_F(Io, AnyWriteThatCoversHaltcntHalts)
{
    EXPECT_EQ(bus_write8(IO + REG_POSTFLG, 1), ALERT_NONE);
    EXPECT_EQ(bus_write8(IO + REG_HALTCNT, 1), ALERT_HALT);
    EXPECT_EQ(guest_slot(SLOT_HALT_STATE), CPU_STOPPED);
    EXPECT_EQ(bus_write32(IO + REG_POSTFLG, 0), ALERT_HALT);
    EXPECT_EQ(guest_slot(SLOT_HALT_STATE), CPU_HALTED);
    // Storing 0 in POSTFLG as part of the word has not cleared the 1 written before.
    EXPECT_EQ(bus_read16(IO + REG_POSTFLG), 1u);
}

TEST_F(Io, KeypadInterruptFollowsKeycnt)
{
    // Bit 14 enables the interrupt and bit 15 asks for all selected keys instead of one. With no
    // key selected, "one of them" can't hold but "all of them" does, hence the different results
    // for 0x4000 and 0xC000.
    const struct {
        u32 keycnt, pressed;
        bool raised;
    } cases[] = {
        {0x0003, KEY_ALL, false}, {0x4003, KEY_B, true},  {0x4003, KEY_L, false},
        {0x4000, KEY_ALL, false}, {0xC003, KEY_A, false}, {0xC003, KEY_A | KEY_B | KEY_L, true},
        {0xC000, KEY_UP, true},
    };
    for (const auto [keycnt, pressed, raised] : cases) {
        // Acknowledges what the previous case raised, so that each case starts with nothing
        // pending.
        bus_write16(IO + REG_IF, 0xFFFF);
        bus_write16(IO + REG_KEYCNT, keycnt);
        check_keypad_interrupt(pressed);
        EXPECT_EQ(bus_read16(IO + REG_IF), raised ? IRQ_KEYPAD : 0) << keycnt << ' ' << pressed;
    }
}

} // namespace
