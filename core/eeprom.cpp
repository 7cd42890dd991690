/*
 * Plays the serial EEPROM as a state machine that handles one bit per access. A request is 2
 * command bits and 6 or 14 address bits. A write goes on with 64 data bits and a stop bit; a read
 * takes a stop bit, after which the guest fetches 4 dummy bits and 64 data bits. The whole
 * position is kept in `backup_state`, and the bit count is back at 0 whenever a phase ends, ready
 * for the next.
 */
#include "core/eeprom.h"

#include <cstring>

namespace {

constexpr u32 COMMAND_BITS = 2;
constexpr u32 SHORT_ADDRESS_BITS = 6;
constexpr u32 LONG_ADDRESS_BITS = 14;
constexpr u32 DUMMY_BITS = 4;
constexpr u32 BLOCK_SIZE = 8;
constexpr u32 BLOCK_BITS = BLOCK_SIZE * 8;

constexpr u32 COMMAND_WRITE = 0b10;
constexpr u32 COMMAND_READ = 0b11;

// Counts a bit of the current phase. Returns whether it was the last.
bool phase_ends(u32 length)
{
    backup_state.eeprom_bit_count = (backup_state.eeprom_bit_count + 1) % length;
    return backup_state.eeprom_bit_count == 0;
}

// Bits travel most significant first.
u8& current_byte(u8* bytes)
{
    return bytes[backup_state.eeprom_bit_count / 8];
}

u32 current_bit()
{
    // Bit 0 of a phase is the top bit of the first byte; bit 9 is bit 6 of the second.
    return 7 - backup_state.eeprom_bit_count % 8;
}

u8* addressed_block()
{
    return backup_buffer + backup_state.eeprom_address;
}

// Empties the two bytes in which a command or an address was collected, and returns them.
u32 take_collected()
{
    u8* const bytes = backup_state.eeprom_command;
    const u32 collected = bytes[0] << 8 | bytes[1];
    bytes[0] = bytes[1] = 0;
    return collected;
}

void take_command_bit(u32 value)
{
    // The first command bit settles the type for a game whose backup was still unknown.
    if (backup_state.backup_type == BACKUP_NONE)
        backup_state.backup_type = BACKUP_EEPROM;
    if (backup_state.eeprom_bit_count == 0)
        backup_state.eeprom_command[0] = 0;
    backup_state.eeprom_command[0] |= value << (COMMAND_BITS - 1 - backup_state.eeprom_bit_count);
    if (!phase_ends(COMMAND_BITS))
        return;

    // The width is fixed for this request here, so the larger size must have been detected before
    // its command ends.
    backup_state.eeprom_address_bits = backup_state.eeprom_8k ? LONG_ADDRESS_BITS : SHORT_ADDRESS_BITS;
    // The command sits in the first of the two bytes. Any other value leaves the state alone, and
    // the next bit starts a new command.
    switch (take_collected() >> 8) {
    case COMMAND_READ: backup_state.eeprom_state = EEPROM_READ_ADDRESS; break;
    case COMMAND_WRITE: backup_state.eeprom_state = EEPROM_WRITE_ADDRESS; break;
    }
}

void take_address_bit(u32 value)
{
    current_byte(backup_state.eeprom_command) |= value << current_bit();
    if (!phase_ends(backup_state.eeprom_address_bits))
        return;

    backup_adopt_eeprom();
    // The address was filled in from the top bit down. Six bits 000011 are collected as 0x0C00;
    // shifted right by 10 they give block 3, which is byte 24.
    backup_state.eeprom_address = (take_collected() >> (16 - backup_state.eeprom_address_bits)) * BLOCK_SIZE;
    if (backup_state.eeprom_state == EEPROM_READ_ADDRESS) {
        backup_state.eeprom_state = EEPROM_READ_STOP;
    } else {
        backup_state.eeprom_state = EEPROM_WRITE_DATA;
        // The data bits are ORed in, so the block has to start as zeros.
        std::memset(addressed_block(), 0, BLOCK_SIZE);
    }
}

} // namespace

void eeprom_write_bit(u32 value)
{
    value &= 1;
    switch (backup_state.eeprom_state) {
    case EEPROM_COMMAND: take_command_bit(value); break;
    case EEPROM_READ_ADDRESS:
    case EEPROM_WRITE_ADDRESS: take_address_bit(value); break;
    case EEPROM_WRITE_DATA:
        current_byte(addressed_block()) |= value << current_bit();
        if (phase_ends(BLOCK_BITS)) {
            backup_state.eeprom_state = EEPROM_WRITE_STOP;
            // Counted once per block, when its last bit has arrived.
            backup_changes++;
        }
        break;
    case EEPROM_READ_STOP: backup_state.eeprom_state = EEPROM_SEND_DUMMY; break;
    case EEPROM_WRITE_STOP: backup_state.eeprom_state = EEPROM_COMMAND; break;
    case EEPROM_SEND_DUMMY:
    // Bits written while an answer is being sent are ignored.
    case EEPROM_SEND_DATA: break;
    }
}

u32 eeprom_read_bit()
{
    switch (backup_state.eeprom_state) {
    case EEPROM_COMMAND: return 1; // ready
    case EEPROM_SEND_DUMMY:
        if (phase_ends(DUMMY_BITS))
            backup_state.eeprom_state = EEPROM_SEND_DATA;
        return 0;
    case EEPROM_SEND_DATA: {
        // Taken before `phase_ends` moves the count on, or the bit would be the next one's.
        const u32 value = bit(current_byte(addressed_block()), current_bit());
        if (phase_ends(BLOCK_BITS))
            backup_state.eeprom_state = EEPROM_COMMAND;
        return value;
    }
    // A read in the middle of a request gives 0 and does not disturb it.
    default: return 0;
    }
}

bool eeprom_position_is_valid(EepromState state, u32 address_bits, u32 address, u32 bit_count)
{
    // The address width is 0 until the first request.
    if (address_bits != 0 && address_bits != SHORT_ADDRESS_BITS && address_bits != LONG_ADDRESS_BITS)
        return false;
    // Keeps `addressed_block` on a block boundary inside the buffer.
    if (address % BLOCK_SIZE != 0 || address >= BACKUP_SIZE)
        return false;

    switch (state) {
    case EEPROM_COMMAND: return bit_count < COMMAND_BITS;
    case EEPROM_READ_ADDRESS:
    // With a width of 0 this always fails, which also keeps `phase_ends` from dividing by zero.
    case EEPROM_WRITE_ADDRESS: return bit_count < address_bits;
    case EEPROM_SEND_DUMMY: return bit_count < DUMMY_BITS;
    case EEPROM_SEND_DATA:
    case EEPROM_WRITE_DATA: return bit_count < BLOCK_BITS;
    case EEPROM_READ_STOP:
    case EEPROM_WRITE_STOP: return bit_count == 0;
    default: return false;
    }
}
