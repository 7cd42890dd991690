// Steps of a hostile program that talk to the hardware, more or less as a game would.
#pragma once

#include "tests/fuzz/code_writer.h"
#include "tests/fuzz/dice.h"

// Writes to I/O registers: one at random, or those that start DMA, a timer, interrupts, sound or a display.
void add_register_step(Dice& dice, CodeWriter& code);

// A request to the flash chip, the EEPROM or the clock, which may be garbled or cut short.
void add_cartridge_step(Dice& dice, CodeWriter& code);

// With any channel, count and control bits.
void start_dma(Dice& dice, CodeWriter& code, u32 source, u32 dest);

void copy_by_dma(CodeWriter& code, u32 source, u32 dest, u32 size);
