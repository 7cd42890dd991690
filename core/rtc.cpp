/*
 * Plays the part of a cartridge's clock by following, write by write, the three port lines that a
 * game drives. `gpio_write16` passes data writes to `write_data`, where `rtc_state` goes from idle
 * through an eight-bit command to sending or receiving bytes, and then back to idle.
 * `set_register` also puts each value into the ROM image, where the game's loads find it;
 * `release_port` changes the registers alone. The host's time is taken once for each read command,
 * so the bytes of one reply agree.
 */
#include "core/rtc.h"

#include "core/cartridge.h"
#include "lib/diag.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr u32 GPIO_DATA = 0xC4;
constexpr u32 GPIO_DIRECTION = 0xC6;
constexpr u32 GPIO_CONTROL = 0xC8;

// The lines, as bits of the data and direction registers.
constexpr u32 PIN_SCK = 1;
constexpr u32 PIN_SIO = 2;
constexpr u32 PIN_CS = 4;

constexpr u32 GPIO_CONTROL_ENABLE = 1;

// Save states store these numbers, so the existing ones must keep their values.
enum ClockState : u32 { CLOCK_OFF, CLOCK_IDLE, CLOCK_COMMAND, CLOCK_SENDING, CLOCK_RECEIVING };

enum ClockCommand : u32 {
    COMMAND_RESET = 0x60,
    COMMAND_WRITE_STATUS = 0x62,
    COMMAND_READ_STATUS = 0x63,
    COMMAND_READ_DATE_TIME = 0x65,
    COMMAND_READ_TIME = 0x67,
};

constexpr u32 RECEIVE_STATUS = 2;
constexpr u32 STATUS_24_HOUR = 0x40;
// The longest reply, date and time, fills 7. The whole array goes into save states, so another
// size would shift the fields after it.
constexpr u32 CLOCK_DATA_BYTES = 12;

struct RtcState {
    u8 gpio_data = 0;
    u8 gpio_direction = 0;
    u8 gpio_control = 0;
    ClockState clock_state = CLOCK_OFF;
    u32 clock_command = 0;
    u32 clock_receive_target = 0;
    u32 clock_data[CLOCK_DATA_BYTES] = {};
    u32 clock_status = STATUS_24_HOUR;
    u32 clock_byte_count = 0;
    s32 clock_bit_index = 0; // falls through a command, rises through data
};

RtcState rtc_state;

// The register keeps the low byte; the image gets the halfword, unless the ROM is too short to
// reach the port.
void set_register(u8& port_register, u32 offset, u32 value)
{
    port_register = value;
    const u32 address = region_start(REGION_ROM) + offset;
    if (rom_contains(address))
        halfword_at(rom_byte(address)) = value;
}

void release_port(ClockState next)
{
    rtc_state.clock_state = next;
    rtc_state.gpio_data = 0;
    rtc_state.gpio_direction = 0;
    rtc_state.gpio_control = 0;
}

// For values below 100: 59 gives 5 << 4 | 9, which is 0x59.
u32 bcd_from_byte(u32 value)
{
    return value / 10 << 4 | value % 10;
}

void begin_sending(std::initializer_list<u32> bytes)
{
    rtc_state.clock_state = CLOCK_SENDING;
    rtc_state.clock_byte_count = bytes.size();
    std::ranges::copy(bytes, rtc_state.clock_data);
}

void send_host_time(bool with_date)
{
    const std::tm& now = *port_localtime();
    const u32 hour = bcd_from_byte(now.tm_hour);
    const u32 minute = bcd_from_byte(now.tm_min);
    const u32 second = bcd_from_byte(now.tm_sec);
    // `tm_wday` counts from Sunday as 0, so Sunday becomes 6 and Monday 0.
    const u32 days_since_monday = (now.tm_wday + 6) % 7;

    if (with_date)
        begin_sending({bcd_from_byte(now.tm_year % 100), bcd_from_byte(now.tm_mon),
                       bcd_from_byte(now.tm_mday), days_since_monday, hour, minute, second});
    else
        begin_sending({hour, minute, second});
}

// An unknown command goes on taking bits into its lowest place.
void carry_out_command()
{
    // The index stands at -1 after the command's last bit; data counts up from 0.
    rtc_state.clock_bit_index = 0;
    switch (rtc_state.clock_command) {
    case COMMAND_RESET: release_port(CLOCK_IDLE); break;
    case COMMAND_WRITE_STATUS:
        rtc_state.clock_state = CLOCK_RECEIVING;
        rtc_state.clock_byte_count = 1;
        rtc_state.clock_receive_target = RECEIVE_STATUS;
        break;
    case COMMAND_READ_STATUS: begin_sending({rtc_state.clock_status}); break;
    case COMMAND_READ_DATE_TIME: send_host_time(true); break;
    case COMMAND_READ_TIME: send_host_time(false); break;
    }
}

// Bits come most significant first, one for each write with the clock high: 0x63 arrives as 0, 1,
// 1, 0, 0, 0, 1, 1.
void take_command_bit(u32 pins)
{
    if (!(pins & PIN_SCK))
        return;
    rtc_state.clock_command |= get_field(pins, PIN_SIO) << rtc_state.clock_bit_index;
    if (--rtc_state.clock_bit_index < 0)
        carry_out_command();
}

// Data moves while the clock line is low, least significant bit first; its rise steps to the next bit.
bool step_past_last_bit()
{
    return u32(++rtc_state.clock_bit_index) == rtc_state.clock_byte_count * 8;
}

void send_bit(u32 pins)
{
    if (!(pins & PIN_SCK)) {
        const u32 index = rtc_state.clock_bit_index;
        const u32 sio = make_field(PIN_SIO, bit(rtc_state.clock_data[index / 8], index % 8));
        // Replaces what `write_data` has just stored, so that the game's next load finds the
        // clock's bit. Bit 13 of a reply is bit 5 of byte 1.
        set_register(rtc_state.gpio_data, GPIO_DATA, (rtc_state.gpio_control & ~PIN_SIO) | sio);
    } else if (step_past_last_bit()) {
        release_port(CLOCK_IDLE);
    }
}

void receive_bit(u32 pins)
{
    if (!(pins & PIN_SCK)) {
        const u32 index = rtc_state.clock_bit_index;
        u32& byte = rtc_state.clock_data[index / 8];
        // Clears the old bit first, since `clock_data` still holds the bytes of an earlier
        // transfer.
        byte = (byte & ~(1 << index % 8)) | get_field(pins, PIN_SIO) << index % 8;
    } else if (step_past_last_bit()) {
        // Unlike the end of sending, this leaves the port enabled.
        rtc_state.clock_state = CLOCK_IDLE;
        if (rtc_state.clock_receive_target == RECEIVE_STATUS)
            rtc_state.clock_status = rtc_state.clock_data[0];
    }
}

void write_data(u32 pins)
{
    // From the first data write on, `gpio_mirror_restore` takes the clock to be in use.
    if (rtc_state.clock_state == CLOCK_OFF)
        rtc_state.clock_state = CLOCK_IDLE;

    const u32 old_pins = rtc_state.gpio_data;
    // Keeps a bit that was sent readable after the clock rises. With control at 1, sending a 1
    // leaves 3 in data; the game then writes 5, and 7 is stored.
    if (!(old_pins & PIN_CS))
        pins = (pins & ~PIN_SIO) | (old_pins & PIN_SIO);

    // This is how a game's next write wakes a port that the end of a transfer has switched off.
    if (!(rtc_state.gpio_control & GPIO_CONTROL_ENABLE)) {
        set_register(rtc_state.gpio_control, GPIO_CONTROL, pins);
        return;
    }

    set_register(rtc_state.gpio_data, GPIO_DATA, pins);
    const bool game_drives_sio = rtc_state.gpio_direction & PIN_SIO;
    // A command starts when data goes from exactly 1 to 5. After a reply has ended, the writes 1,
    // 1, 5 do it: the first enables the port, the second sets the clock line, the third raises CS.
    if (rtc_state.clock_state == CLOCK_IDLE && old_pins == PIN_SCK && pins == (PIN_SCK | PIN_CS)) {
        rtc_state.clock_state = CLOCK_COMMAND;
        rtc_state.clock_command = 0;
        rtc_state.clock_bit_index = 7;
    } else if (rtc_state.clock_state == CLOCK_COMMAND) {
        take_command_bit(pins);
    } else if (rtc_state.clock_state == CLOCK_SENDING && !game_drives_sio) {
        send_bit(pins);
    } else if (rtc_state.clock_state == CLOCK_RECEIVING && game_drives_sio) {
        receive_bit(pins);
    }
}

// Keeps `index / 8` inside the bytes of the transfer. A negative index arrives here as a huge
// unsigned number and is refused. While off or idle the index is not used, as the next command
// sets it to 7.
bool is_valid_position(ClockState state, u32 byte_count, u32 bit_index)
{
    switch (state) {
    case CLOCK_OFF:
    case CLOCK_IDLE: return true;
    case CLOCK_COMMAND: return bit_index < 8;
    case CLOCK_SENDING:
    case CLOCK_RECEIVING: return bit_index < byte_count * 8;
    default: return false;
    }
}

} // namespace

void rtc_reset()
{
    release_port(CLOCK_OFF);
}

void gpio_write16(u32 offset, u32 value)
{
    switch (offset) {
    case GPIO_DATA: write_data(value); break;
    case GPIO_DIRECTION: set_register(rtc_state.gpio_direction, offset, value); break;
    case GPIO_CONTROL: set_register(rtc_state.gpio_control, offset, value); break;
    }
}

void gpio_mirror_restore()
{
    u8* const page = read_page_map[page_of(region_start(REGION_ROM))];
    if (!page || rtc_state.clock_state == CLOCK_OFF)
        return;
    page[GPIO_DATA] = rtc_state.gpio_data;
    page[GPIO_DIRECTION] = rtc_state.gpio_direction;
    page[GPIO_CONTROL] = rtc_state.gpio_control;
}

void rtc_state_fields(StateFields& state)
{
    // The checks use the values that `field` returns, because `rtc_state` still holds the running
    // machine's during a check. The order of the calls is the file's layout.
    const ClockState clock_state = state.field(rtc_state.clock_state);
    state.field(rtc_state.clock_receive_target);
    state.field(rtc_state.gpio_data);
    state.field(rtc_state.gpio_direction);
    state.field(rtc_state.gpio_control);
    state.field(rtc_state.clock_command);
    state.field(rtc_state.clock_data);
    state.field(rtc_state.clock_status);
    const u32 byte_count = state.field(rtc_state.clock_byte_count);
    const u32 bit_index = state.field(rtc_state.clock_bit_index);
    state.require(byte_count <= CLOCK_DATA_BYTES && is_valid_position(clock_state, byte_count, bit_index));
}
