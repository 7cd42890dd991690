/*
 * Drives the cartridge's backup memory over the bus as a game would, then checks the file that is
 * saved from it. The tests never name the kind of memory: it has to follow from the length of the
 * loaded file and from the accesses made, and many tests set those two against each other. The
 * file also links one start() to the next, since what saved() leaves there is loaded again unless
 * the test removes it first.
 */
#include "tests/core/machine.h"

#include "core/backup.h"
#include "core/state.h"

#include <algorithm>
#include <filesystem>

namespace {

class Backup : public Machine {
protected:
    void start_with(const Bytes& file)
    {
        write_file(backup_file, file);
        start();
    }

    // Removes the old file first, so the bytes returned can only come from this save. It expects
    // that there is something to save, and the new file stays for a later start().
    Bytes saved()
    {
        std::filesystem::remove(backup_file);
        EXPECT_EQ(backup_file_save(backup_file).status, FileResult::Done);
        return read_file(backup_file);
    }
};

Bytes erased(u32 size)
{
    return Bytes(size, 0xFF);
}

// Two unlock writes come before the command byte. The command goes to 0x5555 as well, except for a
// sector erase, whose offset picks the sector.
void flash_command(u32 command, u32 offset = 0x5555)
{
    bus_write8(BACKUP + 0x5555, 0xAA);
    bus_write8(BACKUP + 0x2AAA, 0x55);
    bus_write8(BACKUP + offset, command);
}

// The command covers one byte, so each byte needs its own.
void flash_program(u32 offset, u32 value)
{
    flash_command(0xA0);
    bus_write8(BACKUP + offset, value);
}

// Selects which 64 KB half of a 128 KB flash the offsets reach: offset 0x2FFF in bank 1 is byte
// 0x12FFF of the file.
void flash_select_bank(u32 bank)
{
    flash_command(0xB0);
    bus_write8(BACKUP, bank);
}

// Games talk to the EEPROM through DMA, one bit to a halfword.
class EepromRequest {
public:
    // Lays the bits out high bit first. Only bit 0 of a halfword counts: add(0b10, 2) writes 1 and
    // then 2, which stand for the bits 1 and 0.
    EepromRequest& add(u64 value, u32 width)
    {
        while (width-- > 0)
            bus_write16(IWRAM + 2 * length++, value >> width);
        return *this;
    }

    // Adds the closing 0 bit and sends the lot in one transfer. A read request takes 9 halfwords
    // with 6 address bits and 17 with 14. The length is not reset, so an object serves for one
    // request.
    void send()
    {
        add(0, 1);
        start_dma(3, IWRAM, EEPROM, length);
    }

private:
    u32 length = 0;
};

void eeprom_write(u32 address_bits, u32 block, u64 data)
{
    EepromRequest().add(0b10, 2).add(block, address_bits).add(data, 64).send();
    // A 1 says that the write is finished.
    EXPECT_EQ(bus_read16(EEPROM), 1u);
}

u64 eeprom_read(u32 address_bits, u32 block)
{
    EepromRequest().add(0b11, 2).add(block, address_bits).send();
    // The reply overwrites the request in IWRAM. Its first four bits carry no data, and the 64
    // behind them come high bit first.
    start_dma(3, EEPROM, IWRAM, 4 + 64);
    u64 data = 0;
    for (u32 index = 4; index < 4 + 64; ++index)
        data = data << 1 | bus_read16(IWRAM + 2 * index);
    return data;
}

TEST_F(Backup, AGameThatNeverTouchesItHasNothingToSave)
{
    // Neither a halfword write nor a byte write one region further on counts as using the memory.
    bus_write16(BACKUP, 1);
    bus_write8(BACKUP + REGION_SIZE, 1);
    EXPECT_EQ(bus_read32(BACKUP), 0u);
    EXPECT_EQ(backup_file_save(backup_file).status, FileResult::Nothing);
    EXPECT_FALSE(file_exists(backup_file));
}

TEST_F(Backup, AFileOfEachLengthComesBackAsItWas)
{
    for (u32 length : {512u, 8 * KB, 32 * KB, 64 * KB, 128 * KB}) {
        start_with(noise(length, length));
        EXPECT_TRUE(same_bytes(saved(), noise(length, length)));
    }
}

TEST_F(Backup, OneGamesBytesNeverReachAnothersFile)
{
    start_with(noise(128 * KB));
    // The 125 KB and more behind these three bytes must read as erased, not as the rest of the
    // earlier file. The byte read below makes it a 32 KB save.
    start_with({1, 2, 3});
    EXPECT_EQ(bus_read8(BACKUP + 2), 3u);

    Bytes expected = erased(32 * KB);
    std::ranges::copy(Bytes{1, 2, 3}, expected.begin());
    EXPECT_TRUE(same_bytes(saved(), expected));
}

TEST_F(Backup, AFileThatCouldNotBeReadIsNeverOverwritten)
{
    // A link to itself exists but cannot be opened. After that failed load, saving has to be
    // refused even when the path becomes readable again.
    std::filesystem::create_symlink(backup_file, backup_file);
    EXPECT_TRUE(backup_file_load(backup_file).failed());

    std::filesystem::remove(backup_file);
    write_text(backup_file, "readable again");
    bus_write8(BACKUP, 1);
    EXPECT_TRUE(backup_file_save(backup_file).failed());
    EXPECT_EQ(read_text(backup_file), "readable again");
}

TEST_F(Backup, SramTakesTheFirstUnlockWriteAsData)
{
    Bytes expected = erased(32 * KB);
    const auto store = [&](u32 offset, u8 value) { bus_write8(BACKUP + offset, expected[offset] = value); };

    // These writes come close to the opening of flash_command but never complete it with a command
    // at 0x5555. Each has to remain as data, even the last one, which could still be the start of
    // an unlock.
    store(0x5555, 0xAA);
    store(0x5556, 0x01);
    store(0x2AAA, 0x55);
    store(0x5555, 0xAA);
    EXPECT_EQ(bus_read8(BACKUP + 0x5555), 0xAAu);
    store(0x2AAA, 0x55);
    store(0x0000, 0x02);
    store(0x5555, 0xAA);
    EXPECT_TRUE(same_bytes(saved(), expected));
}

TEST_F(Backup, AnSramGameWithA64KFileGoesOnSaving)
{
    Bytes expected = erased(64 * KB);
    // The first write lies past 32 KB, so the file has 64 KB from then on. The later rounds load
    // that file and must still store plain writes.
    for (u32 offset : {0x8000, 0x0010, 0x5555}) {
        bus_write8(BACKUP + offset, expected[offset] = 0xAA);
        EXPECT_TRUE(same_bytes(saved(), expected));
        start();
    }
}

TEST_F(Backup, AFlashGameWithA64KFileLosesNothingToStrayWrites)
{
    Bytes expected = noise(64 * KB);
    start_with(expected);
    // This write comes before any flash command, when a 64 KB file might still belong to an SRAM
    // game. Once flash_program shows the kind, the byte must hold the file's value again.
    bus_write8(BACKUP + 1, ~expected[1]);
    flash_program(2, expected[2] = 0x42);
    bus_write8(BACKUP + 3, ~expected[3]);
    flash_program(4, expected[4] = 0x43);
    EXPECT_TRUE(same_bytes(saved(), expected));
}

TEST_F(Backup, FlashIdentifiesItselfProgramsAndErases)
{
    flash_command(0x90);
    // Without the unlock writes 0xF0 is no command, so the two reads still return the
    // identification.
    bus_write8(BACKUP, 0xF0);
    EXPECT_EQ(bus_read8(BACKUP), 0xC2u);
    EXPECT_EQ(bus_read8(BACKUP + 1), 0x1Cu);
    flash_command(0xF0);
    EXPECT_TRUE(same_bytes(saved(), erased(64 * KB)));

    Bytes expected = erased(128 * KB);
    flash_program(0x5555, expected[0x5555] = 0xAA);
    flash_program(0x3000, expected[0x3000] = 1);
    flash_select_bank(1);
    flash_program(0x2FFF, expected[0x12FFF] = 2);
    // This byte and the next are the two ends of the 4 KB sector that the erase at 0x3ABC clears,
    // so `expected` leaves them out. Their neighbours at 0x2FFF and 0x4000 must survive.
    flash_program(0x3000, 3);
    flash_program(0x3FFF, 4);
    flash_program(0x4000, expected[0x14000] = 5);
    EXPECT_EQ(bus_read8(BACKUP + 0x3000), 3u);
    flash_command(0x80);
    flash_command(0x30, 0x3ABC);
    // The 0x80 above was used up by the sector erase, so this chip erase does nothing.
    flash_command(0x10);
    EXPECT_TRUE(same_bytes(saved(), expected));

    start();
    // A new start is back in bank 0, where this offset holds 1.
    EXPECT_EQ(bus_read8(BACKUP + 0x3000), 1u);
    flash_command(0x80);
    flash_command(0x10);
    EXPECT_TRUE(same_bytes(saved(), erased(128 * KB)));
}

TEST_F(Backup, EepromsOfBothSizesKeepTheirBlocks)
{
    for (const auto& [address_bits, size] : {std::pair{6u, 512u}, {14, 8 * KB}}) {
        std::filesystem::remove(backup_file);
        start();
        // With 6 address bits this is block 63 of 512 bytes, with 14 it is block 1023 of 8 KB.
        const u32 last_block = size / 8 - 1;
        eeprom_write(address_bits, last_block, ~0ull);
        eeprom_write(address_bits, last_block, 0x0123456789ABCDEF);
        eeprom_write(address_bits, 1, 0);

        Bytes expected = erased(size);
        std::fill_n(&expected[8], 8, 0);
        // A block is stored with its high byte first.
        std::ranges::copy(Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, expected.end() - 8);
        EXPECT_TRUE(same_bytes(saved(), expected));

        start();
        EXPECT_EQ(eeprom_read(address_bits, last_block), 0x0123456789ABCDEFu);
        EXPECT_EQ(eeprom_read(address_bits, 2), ~0ull);
    }
}

TEST_F(Backup, AGameThatProbedForAnotherKindStillGetsAnEeprom)
{
    // None of these stores anything but erased bytes, so an EEPROM request may still settle the
    // size at 512.
    const std::function<void()> probes[] = {
        [] { bus_read8(BACKUP); },
        [] { flash_command(0x90), flash_command(0xF0); },
        [&] { start_with(erased(32 * KB)); },
    };
    for (const auto& probe : probes) {
        std::filesystem::remove(backup_file);
        start();
        probe();
        eeprom_read(6, 0);
        EXPECT_TRUE(same_bytes(saved(), erased(512)));
    }
}

TEST_F(Backup, StrayEepromAccessesNeverCutASavedGameShort)
{
    // Here there is data that a 512-byte save would lose: the first two ways write at offset 512,
    // just past its end.
    const std::function<void()> ways_to_have_one[] = {
        [] { bus_write8(BACKUP + 512, 1); },
        [] { flash_program(512, 1); },
        [&] { start_with(noise(32 * KB)); },
        [&] { start_with(noise(128 * KB)); },
    };
    for (const auto& save : ways_to_have_one) {
        std::filesystem::remove(backup_file);
        start();
        save();
        const Bytes expected = saved();
        bus_write16(EEPROM, 0);
        bus_write16(EEPROM, 0);
        eeprom_read(6, 0);
        EXPECT_TRUE(same_bytes(saved(), expected));
    }
}

TEST_F(Backup, AFlashProbeDoesNotUndoWhatAnEepromGameSaved)
{
    start_with(erased(64 * KB));
    eeprom_write(6, 3, 0x1234);
    flash_command(0xF0);
    EXPECT_EQ(eeprom_read(6, 3), 0x1234u);
}

TEST_F(Backup, AFileWithBytesAppendedKeepsAllThatTheGameCanReach)
{
    // The comparison relies on noise() giving the same leading bytes for either length.
    start_with(noise(128 * KB + 16));
    flash_command(0x90);
    EXPECT_TRUE(same_bytes(saved(), noise(128 * KB)));

    start_with(noise(64 * KB + 16));
    bus_read8(BACKUP);
    EXPECT_TRUE(same_bytes(saved(), noise(64 * KB)));
}

TEST_F(Backup, LoadingAnEarlyStateLeavesEverySaveInTheFile)
{
    // Each way saves beyond the smallest size of its kind: past 32 KB, past 64 KB, and at byte
    // 8000, past 512. The state is older than the save, so taking its size or bytes would lose
    // data.
    const std::function<void()> ways_to_save[] = {
        [] { bus_write8(BACKUP + 0x9000, 1); },
        [] { flash_select_bank(1), flash_program(7, 1); },
        [] { eeprom_write(14, 1000, 1); },
    };
    for (const auto& save : ways_to_save) {
        for (bool probed : {false, true}) {
            std::filesystem::remove(backup_file);
            start();
            if (probed)
                bus_read8(BACKUP);
            ASSERT_FALSE(state_save(state_file).failed());

            save();
            const Bytes expected = saved();
            ASSERT_FALSE(state_load(state_file).failed());
            EXPECT_TRUE(same_bytes(saved(), expected));
        }
    }
}

TEST_F(Backup, OnlyWhatChangesTheMemoryLeavesTheFileBehind)
{
    const struct {
        const char* way;
        u32 file_length;
        std::function<void()> access;
        bool changes;
    } cases[] = {
        {"a read", 32 * KB, [] { bus_read8(BACKUP + 5); }, false},
        {"the byte that is there", 32 * KB, [] { bus_write8(BACKUP + 5, 0xFF); }, false},
        {"another byte", 32 * KB, [] { bus_write8(BACKUP + 5, 1); }, true},
        {"loading a state", 32 * KB, [this] { ASSERT_FALSE(state_load(state_file).failed()); }, false},
        {"erasing erased flash", 128 * KB, [] { flash_command(0x80), flash_command(0x10); }, false},
        {"programming flash", 128 * KB, [] { flash_program(7, 1); }, true},
        {"an EEPROM read", 512, [] { eeprom_read(6, 3); }, false},
        {"an EEPROM write", 512, [] { eeprom_write(6, 3, 1); }, true},
    };
    for (const auto& [way, file_length, access, changes] : cases) {
        start_with(erased(file_length));
        // Comes before the access because one of the cases loads this state.
        ASSERT_FALSE(state_save(state_file).failed());
        EXPECT_FALSE(backup_file_is_behind()) << way;
        access();
        EXPECT_EQ(backup_file_is_behind(), changes) << way;
        saved();
        EXPECT_FALSE(backup_file_is_behind()) << way << ", once saved";
    }
}

TEST_F(Backup, AStateResumesAFlashCommandInALaterRun)
{
    Bytes expected = noise(64 * KB);
    start_with(expected);
    // The state is taken between the program command and its data byte. After loading, the write
    // at 5 is that byte, the one at 6 has no command and must be ignored, and 7 gets a command of
    // its own.
    flash_command(0xA0);
    ASSERT_FALSE(state_save(state_file).failed());

    start();
    ASSERT_FALSE(state_load(state_file).failed());
    bus_write8(BACKUP + 5, expected[5] = 0x11);
    bus_write8(BACKUP + 6, ~expected[6]);
    flash_program(7, expected[7] = 0x22);
    EXPECT_TRUE(same_bytes(saved(), expected));
}

} // namespace
