/*
 * Starts cartridge images of various sizes and kinds and checks what the guest sees in the ROM
 * region, which files are refused, and which per-game settings are chosen. An image either fits
 * the host's ROM buffer or, when the buffer is smaller, is paged in from the file as it is read.
 * The fixture can shrink that buffer to force paging. Since the buffer outlives a test, it is
 * restored afterwards.
 */
#include "tests/core/machine.h"

#include "core/backup.h"
#include "core/cartridge.h"
#include "core/game.h"
#include "core/gamedb.h"

#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace {

class Cartridge : public Machine {
protected:
    void TearDown() override
    {
        // Later tests expect an image to be resident, so a buffer that start_paged() shrank goes
        // back to its default size.
        if (rom_buffer_size != ROM_MAX_SIZE)
            rom_buffer_alloc();
    }

    void start_paged()
    {
        // Needs an image longer than 2 MB, or nothing would have to be paged. The last assertion
        // confirms that the first page isn't mapped yet.
        ASSERT_TRUE(rom_buffer_alloc(2 * MB));
        start();
        ASSERT_EQ(read_page_map[page_of(ROM)], nullptr);
    }

    void expect_refused(const std::string& path, const std::string& message)
    {
        // The marker in IWRAM and the first word of ROM show that neither the check nor the failed
        // start touched the running game. Both calls must also give the same message.
        bus_write32(IWRAM, 0x12345678);
        EXPECT_EQ(game_check(path).message, message);
        EXPECT_EQ(game_start(path).message, message);
        EXPECT_EQ(bus_read32(IWRAM), 0x12345678u);
        EXPECT_EQ(bus_read32(ROM), word_at(&image[0]));
    }
};

TEST_F(Cartridge, NothingOfALongerImageShowsPastTheEndOfTheNext)
{
    // One byte spills into the second page, so a word read there is that byte with three zeros
    // above it.
    image = noise(GUEST_PAGE_SIZE + 1, 7);
    start();
    EXPECT_EQ(bus_read32(ROM + GUEST_PAGE_SIZE), image.back());
    EXPECT_EQ(bus_read32(ROM + 2 * GUEST_PAGE_SIZE - 4), 0u);

    // The second image is far shorter, so bytes of the first would show behind its header if the
    // buffer weren't cleared.
    image = noise(ROM_HEADER_SIZE, 8);
    start();
    EXPECT_EQ(bus_read32(ROM + ROM_HEADER_SIZE), 0u);
    EXPECT_EQ(read_page_map[page_of(ROM) + 1], nullptr);
    EXPECT_EQ(bus_read32(ROM + GUEST_PAGE_SIZE), 0u);
}

TEST_F(Cartridge, APagedImageReadsLikeAResidentOne)
{
    image = noise(3 * MB + 100);
    const auto survey = [] {
        std::vector<u32> seen;
        // Seeding inside the lambda makes both surveys read the same addresses. They cover the
        // three mirrors of the ROM, unaligned addresses and up to 64 KB beyond a 3 MB image.
        std::mt19937 random(1);
        for (int read = 0; read < 1000; ++read)
            seen.push_back(bus_read32(ROM + random() % 3 * ROM_MAX_SIZE + random() % (3 * MB + 64 * KB)));
        // A count of 0 on channel 3 means 0x10000 words, which fills all 256 KB of EWRAM. The run
        // starts 128 KB before the 3 MB mark, so it crosses many pages and the end of the image.
        start_dma(3, ROM + 3 * MB - 128 * KB, EWRAM, 0, DMACNT_WORDS);
        for (u32 offset = 0; offset < EWRAM_SIZE; offset += 4)
            seen.push_back(bus_read32(EWRAM + offset));
        return seen;
    };

    start();
    const std::vector<u32> resident = survey();
    EXPECT_EQ(bus_read32(EWRAM + 128 * KB), word_at(&image[3 * MB]));
    start_paged();
    EXPECT_TRUE(survey() == resident);
}

TEST_F(Cartridge, TheClockPortSurvivesTheEvictionOfItsPage)
{
    image = noise(2 * MB + 64 * KB);
    start_paged();
    // Setting bit 0 at 0xC8 makes the clock port readable in place of the ROM bytes.
    bus_write16(ROM + 0xC8, 1);
    bus_write16(ROM + 0xC4, 4);
    // The image is 64 KB longer than the buffer, so touching every page pushes the first one out.
    // Loading it again from the file would lose the port's values if they lived only in the page.
    for (u32 offset = 0; offset < image.size(); offset += GUEST_PAGE_SIZE)
        bus_read8(ROM + offset);

    ASSERT_EQ(read_page_map[page_of(ROM)], nullptr);
    EXPECT_EQ(bus_read8(ROM + 0xC4), 4u);
    EXPECT_EQ(bus_read8(ROM + 0xC8), 1u);
}

TEST_F(Cartridge, TheLargestImageTakesTheEepromsAddresses)
{
    EXPECT_EQ(bus_read16(EEPROM), 1u);
    // Growing the file pads it with zeros, so the address that answered 1 as EEPROM must now give
    // a 0 from the ROM.
    std::filesystem::resize_file(cartridge, ROM_MAX_SIZE);
    ASSERT_FALSE(game_start(cartridge).failed());
    EXPECT_EQ(bus_read16(EEPROM), 0u);
    EXPECT_EQ(read_page_map[page_of(BACKUP) - 1], rom_buffer + ROM_MAX_SIZE - GUEST_PAGE_SIZE);
}

TEST_F(Cartridge, WhatCannotBeStartedIsRefusedWhileTheOldGameIsWhole)
{
    const std::string other = folder.file("other.gba");
    expect_refused(other, other + ": No such file or directory");
    expect_refused(folder.path(), folder.path() + ": Is a directory");

    // Opening a pipe that has no writer can block for good, so it has to be refused without
    // waiting on it.
    mkfifo(other.c_str(), 0600);
    expect_refused(other, other + ": Not a regular file");
    std::filesystem::remove(other);

    write_file(other, noise(ROM_HEADER_SIZE - 1, 2));
    expect_refused(other, other + ": Too short to be a cartridge");
    std::filesystem::resize_file(other, ROM_MAX_SIZE + 1);
    expect_refused(other, other + ": Too long to be a cartridge");

    std::filesystem::resize_file(other, KB);
    std::filesystem::create_directory(folder.file("other.sav"));
    expect_refused(other, folder.file("other.sav") + ": Is a directory");

    // The name has 251 + 4 = 255 characters, the usual limit of a file system. The backup name
    // still fits, but a state name such as "_3.sna" after the 251 makes 257.
    const std::string long_name = folder.file(std::string(251, 'x') + ".gba");
    std::filesystem::copy(other, long_name);
    expect_refused(long_name, long_name + ": The path is too long to name its save files");

    // A cartridge that already ends in ".sav" has itself as its backup path.
    std::filesystem::copy(other, backup_file);
    expect_refused(backup_file, backup_file + ": Its saved game would be written over it");
}

TEST_F(Cartridge, SaveFilesAreNamedWithoutTheExtension)
{
    // Only the last dot of the file name starts an extension; a dot in a folder name doesn't
    // count.
    EXPECT_EQ(game_backup_path("/games/v1.2.gba"), "/games/v1.2.sav");
    EXPECT_EQ(game_state_path("/games.old/pinball", 3), "/games.old/pinball_3.sna");
}

TEST_F(Cartridge, TheGameTableNeedsAllThreeHeaderFieldsToMatch)
{
    constexpr u32 NONE = NO_IDLE_BRANCH;
    // The first four rows match an entry. The last three each miss by one field, in turn the case
    // of the title, the maker and the game code, and get the defaults.
    const struct {
        const char *title, *code_and_maker;
        u32 idle_pc, gate_pc, flash_id, bios_2c;
    } cases[] = {
        {"GOLDEN_SUN_B", "AGFE01", 0x08013542, 0x030009AC, 0x1C, 0},
        {"POKEMON EMER", "BPEE01", 0x080008CE, 0, 0x09, 0},
        {"RAYMAN", "ARYE41", NONE, 0, 0x1C, 2},
        {"Golden_Sun_A", "AGSE01", NONE, 0x03007DAC, 0x1C, 0},
        {"GOLDEN_SUN_A", "AGSE01", NONE, 0, 0x1C, 0},
        {"POKEMON RUBY", "AXVE08", NONE, 0, 0x1C, 0},
        {"POKEMON RUBY", "AXVX01", NONE, 0, 0x1C, 0},
    };
    for (const auto& game : cases) {
        SCOPED_TRACE(game.title);
        // Titles shorter than 12 characters must be padded with zeros, not with the end of the
        // previous title.
        std::memset(&image[0xA0], 0, 12);
        std::memcpy(&image[0xA0], game.title, std::strlen(game.title));
        std::memcpy(&image[0xAC], game.code_and_maker, 6);
        start();
        EXPECT_EQ(idle_branch_pc, game.idle_pc);
        EXPECT_EQ(gate_pc_count ? gate_pc_list[0] : 0, game.gate_pc);
        EXPECT_EQ(backup_state.flash_device_id, game.flash_id);
        EXPECT_EQ(bios_area[0x2C], game.bios_2c);
    }
}

} // namespace
