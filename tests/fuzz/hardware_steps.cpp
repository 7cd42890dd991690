/*
 * Turns dice throws into guest code that programs the I/O registers or the cartridge's chips, and
 * touches neither itself. The public functions pick or parameterize a step and append its stores
 * through CodeWriter, so the order of calls here is the order in which the guest performs them.
 * Each DMA transfer that a named step sets up goes through program_dma.
 */
#include "tests/fuzz/hardware_steps.h"

#include "core/backup.h"
#include "core/dma.h"
#include "core/timers.h"
#include "tests/fuzz/values.h"

namespace {

constexpr u32 IO = region_start(REGION_IO);
constexpr u32 ROM = region_start(REGION_ROM);
constexpr u32 BACKUP = region_start(REGION_BACKUP);
constexpr u32 EEPROM = region_start(REGION_EEPROM);

// The control bits go out last, in one word with the count, so both addresses are in place when
// the channel is enabled. Control bits above the lowest 16 are shifted out, so a whole random word
// will do.
void program_dma(CodeWriter& code, u32 channel, u32 source, u32 dest, u32 count, u32 control)
{
    const u32 registers = IO + channel * DMA_REG_STRIDE;
    code.write(4, registers + REG_DMA0SAD, source);
    code.write(4, registers + REG_DMA0DAD, dest);
    code.write(4, registers + REG_DMA0CNT_L, (control | DMACNT_ENABLE) << 16 | u16(count));
}

void start_timer(Dice& dice, CodeWriter& code)
{
    const u32 timer = dice.below(TIMER_COUNT);
    // The timer counts up from here: a magnitude of 1 gives 0xFFFF, one tick from overflow, and
    // 0x100 gives 0xFF00, 256 ticks from it.
    const u16 reload = -dice.magnitude(16);
    const u32 control = dice.one_in(2) ? dice.word() : dice.word() & TMCNT_IRQ;
    // The reload value is taken when the enable bit goes from 0 to 1, so a running timer is
    // stopped first.
    code.write(2, IO + timer_control_register(timer), 0);
    code.write(4, IO + timer_control_register(timer) - 2, (control | TMCNT_ENABLE) << 16 | reload);
}

void enable_interrupts(Dice& dice, CodeWriter& code)
{
    code.write(2, IO + REG_DISPSTAT, dice.word());
    code.write(2, IO + REG_KEYCNT, dice.word());
    code.write(2, IO + REG_IE, dice.word());
    code.write(2, IO + REG_IME, 1);
    if (dice.one_in(4))
        code.write(1, IO + REG_HALTCNT, dice.word());
}

void write_at_random(Dice& dice, CodeWriter& code, u32 first, u32 end)
{
    for (u32 offset = first; offset < end; offset += 4) {
        if (!dice.one_in(4))
            code.write(4, IO + offset, dice.one_in(4) ? hostile_word(dice) : dice.word());
    }
}

void start_sound(Dice& dice, CodeWriter& code)
{
    // The tone channels' registers ignore writes while the master enable in this register is off.
    // The range written next ends just before it.
    code.write(2, IO + REG_SOUNDCNT_X, ~0u);
    write_at_random(dice, code, REG_SOUND1CNT_L, REG_SOUNDCNT_X);

    const u32 channel = dice.between(1, 2);
    const u32 source = hostile_address(dice);
    const u32 dest = dice.pick({IO + REG_FIFO_A, IO + REG_FIFO_B, hostile_address(dice)});
    program_dma(code, channel, source, dest, 0, dice.word() | DMACNT_START | DMACNT_REPEAT);
    start_timer(dice, code);
}

void start_display(Dice& dice, CodeWriter& code)
{
    write_at_random(dice, code, REG_BG0CNT, REG_SOUND1CNT_L);
    code.write(2, IO + REG_DISPCNT, dice.word() & ~DISPCNT_FORCED_BLANK);
}

void flash_request(Dice& dice, CodeWriter& code)
{
    for (u32 commands = dice.between(1, 2); commands > 0; --commands) {
        code.write(1, BACKUP + 0x5555, 0xAA);
        code.write(1, BACKUP + 0x2AAA, 0x55);
        if (!dice.one_in(4))
            code.write(1, BACKUP + 0x5555, dice.pick({0x10, 0x80, 0x80, 0x90, 0xA0, 0xB0, 0xF0}));
    }
    const u32 offset = dice.pick({0u, BACKUP_WINDOW_SIZE - 1, dice.below(BACKUP_WINDOW_SIZE)});
    code.write(1, BACKUP + offset, dice.pick({0x30u, 1u, dice.word()}));
    code.read(1, BACKUP + offset);
}

// The lengths are those of the real requests; the bits are whatever the cartridge holds.
void eeprom_request(Dice& dice, CodeWriter& code)
{
    const u32 source = ROM + dice.below(4 * KB);
    // 73 and 81 are 9 and 17 with 64 bits of data added. With control 0 the unit is a halfword,
    // which carries one bit.
    program_dma(code, 3, source, EEPROM, dice.pick({9u, 17u, 73u, 81u, dice.between(1, 100)}), 0);
    program_dma(code, 3, EEPROM, region_start(REGION_VRAM), dice.pick({68u, dice.between(1, 100)}), 0);
}

void clock_request(Dice& dice, CodeWriter& code)
{
    constexpr u32 DATA = ROM + 0xC4, DIRECTION = ROM + 0xC6, CONTROL = ROM + 0xC8;
    constexpr u32 SCK = 1, SIO = 2, CS = 4;
    const auto set_pins = [&](u32 pins) {
        code.put(0xE3A01000 | pins, 0x2100 | pins); // mov r1, #pins
        code.store_r1(2);
    };

    code.write(2, CONTROL, 1);
    // Leaves DATA in r0, through which set_pins stores without loading it again.
    code.write(2, DATA, SCK);
    set_pins(SCK | CS);
    const u32 command = 0x60 + dice.below(8);
    for (int position = 7; position >= 0; --position)
        set_pins(SCK | CS | bit(command, position) * SIO);

    code.write(2, DIRECTION, dice.word());
    // The write to DIRECTION has changed r0.
    code.load(0, DATA);
    for (u32 count = dice.magnitude(7); count > 0; --count)
        set_pins(CS | (dice.word() & (SCK | SIO)));
}

} // namespace

void copy_by_dma(CodeWriter& code, u32 source, u32 dest, u32 size)
{
    // Rounds up to whole words: 5 bytes become 2 words. A size of 256 KB gives 0x10000, which
    // program_dma cuts to 0, and channel 3 takes that for 0x10000; a size of 0 would therefore
    // copy as much.
    program_dma(code, 3, source, dest, (size + 3) / 4, DMACNT_WORDS);
}

void start_dma(Dice& dice, CodeWriter& code, u32 source, u32 dest)
{
    const u32 channel = dice.below(DMA_CHANNEL_COUNT);
    const u32 count = dice.magnitude(16);
    // A channel takes up its addresses and count when its enable bit rises, so it is turned off
    // first.
    code.write(2, IO + dma_control_register(channel), 0);
    program_dma(code, channel, source, dest, count, dice.word() & ~(dice.one_in(2) ? DMACNT_START : 0));
}

void add_register_step(Dice& dice, CodeWriter& code)
{
    switch (dice.below(16)) {
    case 0: return start_timer(dice, code);
    case 1: return enable_interrupts(dice, code);
    case 2: return start_sound(dice, code);
    case 3: return start_display(dice, code);
    case 4 ... 6: {
        // Drawn in a statement of its own, since C++ leaves open which of two arguments is
        // evaluated first.
        const u32 source = hostile_address(dice);
        return start_dma(dice, code, source, hostile_address(dice));
    }
    default: {
        const u32 size = dice.pick({1, 2, 4});
        const u32 address = register_address(dice);
        return code.write(size, address, dice.one_in(4) ? hostile_word(dice) : dice.word());
    }
    }
}

void add_cartridge_step(Dice& dice, CodeWriter& code)
{
    dice.pick({flash_request, flash_request, eeprom_request, clock_request})(dice, code);
}
