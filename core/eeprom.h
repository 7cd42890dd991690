// The serial kind of backup memory, which takes and gives one bit with each access. A request is two command
// bits, a block number, 64 bits of data if it is a write, and a stop bit.
#pragma once

#include "core/backup.h"

void eeprom_write_bit(u32 value); // its lowest bit
u32 eeprom_read_bit();

// Whether a request could stand at this point. From anywhere else it would run off the buffer.
bool eeprom_position_is_valid(EepromState state, u32 address_bits, u32 address, u32 bit_count);
