// The real-time clock that some cartridges carry, and the three-wire port in the ROM's address range through
// which a game talks to it. Reads are not intercepted: the port copies its registers into the image.
#pragma once

#include "core/state_fields.h"
#include "core/types.h"

void rtc_reset();

// A halfword written to the cartridge, at an address that ends in the byte `offset`.
void gpio_write16(u32 offset, u32 value);

// Copies the registers into the image's first page again, if it is resident and the clock is in use.
void gpio_mirror_restore();

void rtc_state_fields(StateFields& state);
