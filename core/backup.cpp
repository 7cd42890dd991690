/*
 * Serves a game's reads and writes of SRAM and flash from one shared buffer, and works out from
 * them which kind the cartridge has. The first access settles an unknown kind as SRAM, until a
 * completed pair of unlock writes proves flash and the guess is undone. Flash writes then go
 * through two state machines: flash_command_step follows the unlocking, and flash_mode holds what
 * the last command asked for. Stores keep data_end and backup_changes up to date, which guard
 * against too short a file and tell when it is behind. backup_adopt_file leaves the kind alone for
 * an unfamiliar length, so it counts on an earlier backup_reset.
 */
#include "core/backup.h"

#include "core/eeprom.h"

#include <algorithm>
#include <cstring>

u8 backup_buffer[BACKUP_SIZE];
BackupState backup_state;
u32 backup_changes;

namespace {

constexpr u32 SMALL_EEPROM_SIZE = 512;
constexpr u32 LARGE_EEPROM_SIZE = 8 * KB;
constexpr u32 SMALL_SRAM_SIZE = 32 * KB;
constexpr u32 FLASH_SECTOR_SIZE = 4 * KB;

// Every flash command opens with these two writes, and is then written where the first went.
constexpr u32 UNLOCK_FIRST_OFFSET = 0x5555;
constexpr u32 UNLOCK_FIRST_VALUE = 0xAA;
constexpr u32 UNLOCK_SECOND_OFFSET = 0x2AAA;
constexpr u32 UNLOCK_SECOND_VALUE = 0x55;

// These are written to UNLOCK_FIRST_OFFSET once the chip is unlocked, except COMMAND_ERASE_SECTOR,
// which goes to an address within the sector.
enum FlashCommand : u32 {
    COMMAND_ERASE_CHIP = 0x10,
    COMMAND_ERASE_SECTOR = 0x30,
    COMMAND_PREPARE_ERASE = 0x80,
    COMMAND_ENTER_ID = 0x90,
    COMMAND_PROGRAM = 0xA0,
    COMMAND_SELECT_BANK = 0xB0,
    COMMAND_LEAVE_ID = 0xF0,
};

// What the first unlock write replaced, while it may yet be SRAM data.
u8 displaced_byte;
// Goes with displaced_byte: write_locked notes both just before the first unlock write is stored,
// and become_flash puts both back.
u32 data_end_before_unlock;

// A 64 KB file may be of either kind. It serves as SRAM until the game proves to have flash, which then gets
// the file's own bytes back: a flash chip would have ignored whatever was written before.
bool file_may_be_flash;
// Holds the file as it was read, and means something only while file_may_be_flash is set.
u8 file_contents[BACKUP_WINDOW_SIZE];

// No saved data lies at or beyond this offset, an EEPROM's apart.
u32 data_end;

// `offset` counts from the start of the whole buffer, flash bank included. Storing the value
// already there is no change, but still raises data_end.
void store(u32 offset, u32 value)
{
    backup_changes += backup_buffer[offset] != u8(value);
    backup_buffer[offset] = value;
    data_end = std::max(data_end, offset + 1);
}

void erase(u8* bytes, u32 size)
{
    // Counts one change however many bytes differ, and none if the range was erased already.
    // data_end stays, so it is an upper bound.
    backup_changes += std::any_of(bytes, bytes + size, [](u8 byte) { return byte != BACKUP_ERASED; });
    std::memset(bytes, BACKUP_ERASED, size);
}

void sram_store(u32 offset, u32 value)
{
    if (backup_state.backup_type != BACKUP_SRAM)
        return;
    // A 32 KB chip has no such offset, so a single write here makes the file 64 KB long.
    if (offset >= SMALL_SRAM_SIZE)
        backup_state.sram_64k = 1;
    store(offset, value);
}

u32 eeprom_size()
{
    return backup_state.eeprom_8k ? LARGE_EEPROM_SIZE : SMALL_EEPROM_SIZE;
}

// Runs after every completed unlock. Once the kind is flash, both conditions are false and nothing
// changes.
void become_flash()
{
    // What the game wrote before may already be in the file, which must lose it again.
    backup_changes += backup_state.backup_type == BACKUP_SRAM || file_may_be_flash;
    if (backup_state.backup_type == BACKUP_SRAM) {
        backup_buffer[UNLOCK_FIRST_OFFSET] = displaced_byte;
        data_end = data_end_before_unlock;
    }
    if (file_may_be_flash)
        std::memcpy(backup_buffer, file_contents, sizeof file_contents);
    file_may_be_flash = false;
    backup_state.backup_type = BACKUP_FLASH;
}

// For any access but the second unlock write. Only that one proves a flash chip: an SRAM game may store the
// first as data.
void begin_ordinary_access()
{
    if (backup_state.backup_type == BACKUP_NONE)
        backup_state.backup_type = BACKUP_SRAM;
    // Flash keeps its step, so a read between the two unlock writes does no harm there. For the
    // other kinds the pair must come without a break.
    if (backup_state.backup_type != BACKUP_FLASH)
        backup_state.flash_command_step = FLASH_LOCKED;
}

// Returns whether the mode was `from`.
bool change_mode(FlashMode from, FlashMode to)
{
    // A command that arrives in the wrong mode is dropped here. Erasing thus takes two unlocked
    // commands: COMMAND_PREPARE_ERASE moves to FLASH_ERASE, and only from there does an erase
    // command work.
    if (backup_state.flash_mode != from)
        return false;
    backup_state.flash_mode = to;
    return true;
}

void carry_out_command(u32 command)
{
    switch (command) {
    case COMMAND_PREPARE_ERASE: change_mode(FLASH_READY, FLASH_ERASE); break;
    case COMMAND_ERASE_CHIP:
        if (change_mode(FLASH_ERASE, FLASH_READY))
            erase(backup_buffer, backup_file_length());
        break;
    case COMMAND_ENTER_ID: change_mode(FLASH_READY, FLASH_ID); break;
    case COMMAND_LEAVE_ID: change_mode(FLASH_ID, FLASH_READY); break;
    case COMMAND_PROGRAM: change_mode(FLASH_READY, FLASH_PROGRAM); break;
    case COMMAND_SELECT_BANK:
        // Only a chip with two banks has this command, so it proves the larger size, whatever the
        // mode.
        backup_state.flash_128k = 1;
        change_mode(FLASH_READY, FLASH_BANK);
        break;
    }
}

u8* flash_byte(u32 offset)
{
    return backup_buffer + backup_state.flash_bank + offset;
}

void write_unlocked(u32 offset, u32 value)
{
    if (offset == UNLOCK_FIRST_OFFSET && backup_state.flash_mode != FLASH_PROGRAM) {
        carry_out_command(value);
        backup_state.flash_command_step = FLASH_LOCKED;
    } else if (value == COMMAND_ERASE_SECTOR && change_mode(FLASH_ERASE, FLASH_READY)) {
        // Rounds down to the start of the sector: offset 0x6123 erases 0x6000 to 0x6FFF of the
        // current bank.
        erase(flash_byte(offset - offset % FLASH_SECTOR_SIZE), FLASH_SECTOR_SIZE);
        backup_state.flash_command_step = FLASH_LOCKED;
    }
}

void write_locked(u32 offset, u32 value)
{
    // Comes before the test for an unlock write, so that 0xAA programmed at 0x5555 is stored as
    // data. Each program command covers one byte.
    if (change_mode(FLASH_PROGRAM, FLASH_READY)) {
        store(backup_state.flash_bank + offset, value);
    } else if (offset == 0 && backup_state.flash_128k && change_mode(FLASH_BANK, FLASH_READY)) {
        // Bit 0 chooses the bank: 1 gives 0x10000, the second half of the buffer.
        backup_state.flash_bank = bit(value, 0) * BACKUP_WINDOW_SIZE;
    } else {
        if (offset == UNLOCK_FIRST_OFFSET && value == UNLOCK_FIRST_VALUE) {
            backup_state.flash_command_step = FLASH_UNLOCKING;
            // Must be read before sram_store below overwrites it with the unlock value.
            displaced_byte = backup_buffer[offset];
            data_end_before_unlock = data_end;
        }
        sram_store(offset, value);
    }
}

} // namespace

void backup_reset()
{
    // The chip's IDs and the EEPROM's address width and command outlive a reset; the other fields
    // return to their defaults.
    BackupState fresh{
        .flash_device_id = backup_state.flash_device_id,
        .flash_maker_id = backup_state.flash_maker_id,
        .eeprom_address_bits = backup_state.eeprom_address_bits,
    };
    std::memcpy(fresh.eeprom_command, backup_state.eeprom_command, sizeof fresh.eeprom_command);
    backup_state = fresh;
    file_may_be_flash = false;
    data_end = 0;
}

u32 backup_read_byte(u32 offset)
{
    begin_ordinary_access();
    if (backup_state.backup_type == BACKUP_SRAM)
        return backup_buffer[offset];
    // Outside ID mode the chip shows its data, even halfway through a command.
    if (backup_state.flash_mode != FLASH_ID)
        return *flash_byte(offset);

    switch (offset) {
    case 0: return u8(backup_state.flash_maker_id);
    case 1: return u8(backup_state.flash_device_id);
    default: return 0;
    }
}

void backup_write_byte(u32 offset, u32 value)
{
    if (backup_state.flash_command_step == FLASH_UNLOCKING && offset == UNLOCK_SECOND_OFFSET &&
        value == UNLOCK_SECOND_VALUE) {
        become_flash();
        backup_state.flash_command_step = FLASH_UNLOCKED;
        return;
    }

    begin_ordinary_access();
    // A flash chip still at FLASH_UNLOCKING matches neither case: the write is ignored and the
    // chip goes on waiting for the second unlock write.
    if (backup_state.flash_command_step == FLASH_LOCKED)
        write_locked(offset, value);
    else if (backup_state.flash_command_step == FLASH_UNLOCKED)
        write_unlocked(offset, value);
}

void backup_adopt_eeprom()
{
    file_may_be_flash = false;
    // With data_end at 600, a 512-byte EEPROM would cut off 88 bytes, so the kind stays.
    if (data_end <= eeprom_size())
        backup_state.backup_type = BACKUP_EEPROM;
}

void backup_adopt_file(u64 length)
{
    // Scans the whole buffer from its end, not just `length` bytes, so whatever lies past the
    // file's contents must already be erased.
    data_end = BACKUP_SIZE;
    while (data_end > 0 && backup_buffer[data_end - 1] == BACKUP_ERASED)
        --data_end;

    file_may_be_flash = length == BACKUP_WINDOW_SIZE;
    if (file_may_be_flash)
        std::memcpy(file_contents, backup_buffer, sizeof file_contents);

    switch (length) {
    case SMALL_EEPROM_SIZE:
    case LARGE_EEPROM_SIZE:
        backup_state.backup_type = BACKUP_EEPROM;
        backup_state.eeprom_8k = length == LARGE_EEPROM_SIZE;
        break;
    case SMALL_SRAM_SIZE:
    case BACKUP_WINDOW_SIZE:
        backup_state.backup_type = BACKUP_SRAM;
        backup_state.sram_64k = length == BACKUP_WINDOW_SIZE;
        break;
    case BACKUP_SIZE:
        backup_state.backup_type = BACKUP_FLASH;
        backup_state.flash_128k = 1;
        break;
    default:
        // The game will tell the kind, but it may not touch the upper half before the file is next written.
        backup_state.sram_64k = data_end > SMALL_SRAM_SIZE;
        backup_state.flash_128k = data_end > BACKUP_WINDOW_SIZE;
    }
}

// Also the size of a chip erase, so it must match the flash chip and not just the file.
u32 backup_file_length()
{
    switch (backup_state.backup_type) {
    case BACKUP_SRAM: return backup_state.sram_64k ? BACKUP_WINDOW_SIZE : SMALL_SRAM_SIZE;
    case BACKUP_FLASH: return backup_state.flash_128k ? BACKUP_SIZE : BACKUP_WINDOW_SIZE;
    case BACKUP_EEPROM: return eeprom_size();
    default: return 0;
    }
}

void backup_state_fields(StateFields& state)
{
    // Each limit is the last enumerator of its type, so one added at the end must move the limit
    // too.
    state.require(state.field(backup_state.backup_type) <= BACKUP_NONE);
    state.field(backup_state.sram_64k);
    state.require(state.field(backup_state.flash_mode) <= FLASH_BANK);
    state.require(state.field(backup_state.flash_command_step) <= FLASH_UNLOCKED);
    state.field(backup_state.flash_bank);
    state.field(backup_state.flash_device_id);
    state.field(backup_state.flash_maker_id);
    state.field(backup_state.flash_128k);
    state.field(backup_state.eeprom_8k);

    const EepromState eeprom_state = state.field(backup_state.eeprom_state);
    const u32 address_bits = state.field(backup_state.eeprom_address_bits);
    const u32 address = state.field(backup_state.eeprom_address);
    const u32 bit_count = state.field(backup_state.eeprom_bit_count);
    state.require(eeprom_position_is_valid(eeprom_state, address_bits, address, bit_count));
}

void backup_state_loaded(const BackupState& before)
{
    // Keeps flash_byte inside the buffer: the highest bank, 0x10000, plus the highest offset,
    // 0xFFFF, is its last byte.
    if (backup_state.flash_bank > BACKUP_WINDOW_SIZE)
        backup_state.flash_bank = 0;

    // Every flash game passes for an SRAM game until its first command, so there the state may know better.
    if (before.backup_type == BACKUP_SRAM && backup_state.backup_type == BACKUP_FLASH)
        file_may_be_flash = false;
    else if (before.backup_type != BACKUP_NONE)
        backup_state.backup_type = before.backup_type;

    // Sizes can only grow here, so an older state cannot shorten the file.
    backup_state.sram_64k |= before.sram_64k;
    backup_state.flash_128k |= before.flash_128k;
    backup_state.eeprom_8k |= before.eeprom_8k;
    // The state may stop between the two unlock writes, and it does not hold these two. Taken from
    // the memory as it is now, they make become_flash put back what is already there.
    displaced_byte = backup_buffer[UNLOCK_FIRST_OFFSET];
    data_end_before_unlock = data_end;
}
