// The cartridge's battery-backed memory, and the file that keeps it. Nothing says which of the three kinds a
// cartridge has: the file's length tells, or else the game's first accesses.
#pragma once

#include "core/file.h"
#include "core/state_fields.h"
#include "core/types.h"

constexpr u32 BACKUP_SIZE = 128 * KB;
constexpr u32 BACKUP_WINDOW_SIZE = 64 * KB; // as much as the bus shows at a time; one flash bank
constexpr u8 BACKUP_ERASED = 0xFF;

constexpr u32 FLASH_MAKER_ID = 0xC2;
constexpr u32 FLASH_DEVICE_ID_64K = 0x1C;
constexpr u32 FLASH_DEVICE_ID_128K = 0x09;

enum BackupType : u32 { BACKUP_SRAM, BACKUP_FLASH, BACKUP_EEPROM, BACKUP_NONE };
enum FlashMode : u32 { FLASH_READY, FLASH_ERASE, FLASH_ID, FLASH_PROGRAM, FLASH_BANK };
enum FlashStep : u32 { FLASH_LOCKED, FLASH_UNLOCKING, FLASH_UNLOCKED };

enum EepromState : u32 {
    EEPROM_COMMAND,
    EEPROM_SEND_DATA,
    EEPROM_SEND_DUMMY,
    EEPROM_READ_ADDRESS,
    EEPROM_WRITE_DATA,
    EEPROM_WRITE_ADDRESS,
    EEPROM_READ_STOP,
    EEPROM_WRITE_STOP,
};

struct BackupState {
    BackupType backup_type = BACKUP_NONE;
    u32 sram_64k = 0;

    FlashMode flash_mode = FLASH_READY;
    FlashStep flash_command_step = FLASH_LOCKED;
    u32 flash_bank = 0; // as an offset into `backup_buffer`
    u32 flash_device_id = FLASH_DEVICE_ID_64K;
    u32 flash_maker_id = FLASH_MAKER_ID;
    u32 flash_128k = 0;

    u32 eeprom_8k = 0;
    EepromState eeprom_state = EEPROM_COMMAND;
    u32 eeprom_address_bits = 0;
    u32 eeprom_address = 0; // of the addressed block, in bytes
    u32 eeprom_bit_count = 0;
    u8 eeprom_command[8] = {};
};

extern u8 backup_buffer[BACKUP_SIZE];
extern BackupState backup_state;

// Counts the game's changes to the backup memory, so that the host can write the file soon after them. A
// state load is not one: a state does not hold the memory.
extern u32 backup_changes;

// Forgets the kind and any command in progress, but not the contents.
void backup_reset();

// SRAM and flash, at an offset below BACKUP_WINDOW_SIZE.
u32 backup_read_byte(u32 offset);
void backup_write_byte(u32 offset, u32 value);

// A whole EEPROM request has come, perhaps after a probe for another kind. It may also be a run of stray
// writes, so the kind stays where the shorter file would lose data; the requests are served either way.
void backup_adopt_eeprom();

// Takes the kind from the length of the file that has just been read into `backup_buffer`.
void backup_adopt_file(u64 length);

// How much of `backup_buffer` belongs in the file.
u32 backup_file_length();

// All but `eeprom_command`, which has a place of its own in the file.
void backup_state_fields(StateFields& state);

// A state must not undo what is known of the cartridge, or saves made since would be left out of the file.
void backup_state_loaded(const BackupState& before);

// Whether `backup_file_load` will succeed. Touches nothing.
FileResult backup_file_check(const std::string& path);

// Nothing: there is no file, and the memory starts erased. A file that is there but cannot be read fails, and
// then so does every `backup_file_save` until the next load.
FileResult backup_file_load(const std::string& path);

// Nothing: the game has no backup memory, so far.
FileResult backup_file_save(const std::string& path);

// Whether the game has changed the memory since the file was last read or written.
bool backup_file_is_behind();
