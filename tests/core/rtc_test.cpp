/*
 * Speaks to the cartridge clock as a guest would, one bit at a time over three port registers in
 * the ROM area. A command opens a transfer and goes out high bit first; the data bytes that
 * follow, sent or received, go low bit first. The port keeps its place between calls, so the calls
 * of a transfer must follow in that order.
 */
#include "tests/core/machine.h"

#include "core/cartridge.h"
#include "core/state.h"

#include <ctime>

namespace {

using Clock = Machine;

constexpr u32 DATA = ROM + 0xC4;
constexpr u32 DIRECTION = ROM + 0xC6;
constexpr u32 CONTROL = ROM + 0xC8;

constexpr u32 SCK = 1;
constexpr u32 SIO = 2;
constexpr u32 CS = 4;

void send_bit(bool value)
{
    // The value is set up while the clock line is low and taken as SCK rises.
    bus_write16(DATA, CS | value * SIO);
    bus_write16(DATA, CS | value * SIO | SCK);
}

void send_command(u32 command)
{
    bus_write16(CONTROL, 1);
    bus_write16(DATA, SCK);
    bus_write16(DATA, SCK);
    bus_write16(DATA, SCK | CS);
    bus_write16(DIRECTION, SCK | SIO | CS);
    for (int position = 7; position >= 0; --position)
        send_bit(bit(command, position));
}

Bytes receive(
    u32 count, const std::function<void()>& before_each_read = [] {})
{
    // SIO becomes an input here, so that the clock can drive its answer onto the line.
    bus_write16(DIRECTION, SCK | CS);
    Bytes bytes(count);
    for (u32 index = 0; index < 8 * count; ++index) {
        bus_write16(DATA, CS);
        before_each_read();
        bytes[index / 8] |= get_field(bus_read16(DATA), SIO) << index % 8;
        bus_write16(DATA, CS | SCK);
    }
    return bytes;
}

void write_status(u32 status)
{
    send_command(0x62);
    for (int position = 0; position < 8; ++position)
        send_bit(bit(status, position));
    bus_write16(DATA, CS | SCK);
}

// Decimal digits read as hexadecimal are BCD.
Bytes date_and_time(std::time_t time)
{
    char text[32];
    std::strftime(text, sizeof text, "%y%m%d0%u%H%M%S", std::gmtime(&time));
    Bytes bytes;
    for (int field = 0; field < 7; ++field)
        bytes.push_back(std::stoi(std::string(text + 2 * field, 2), nullptr, 16));
    --bytes[3]; // the clock's Monday is 0
    return bytes;
}

std::time_t now()
{
    std::timespec time;
    std::timespec_get(&time, TIME_UTC);
    return time.tv_sec;
}

TEST_F(Clock, TellsTheHostsDateAndTime)
{
    std::time_t time;
    Bytes with_date, time_only;
    // Both reads are repeated if the second changed meanwhile, so that one expected time fits them
    // both.
    do {
        time = now();
        send_command(0x65);
        with_date = receive(7);
        send_command(0x67);
        time_only = receive(3);
    } while (now() != time);

    const Bytes expected = date_and_time(time);
    EXPECT_EQ(with_date, expected);
    EXPECT_EQ(time_only, Bytes(expected.begin() + 4, expected.end()));
}

TEST_F(Clock, KeepsTheStatusThatWasWrittenThroughAReset)
{
    for (u8 status : {0x2B, 0x40}) {
        write_status(status);
        send_command(0x60);
        send_command(0x63);
        EXPECT_EQ(receive(1), Bytes{status});
    }
}

TEST_F(Clock, AStateResumesInTheMiddleOfAByte)
{
    write_status(0x40);
    send_command(0x63);
    const Bytes status = receive(1, [&] {
        // The save comes after the clock line falls and before the read, for each of the eight
        // bits, so the command, the bit position and the port lines must all come back from the
        // file.
        ASSERT_FALSE(state_save(state_file).failed());
        start();
        ASSERT_FALSE(state_load(state_file).failed());
    });
    EXPECT_EQ(status, Bytes{0x40});
}

TEST_F(Clock, OnlyHalfwordWritesToTheFirstRegionReachThePort)
{
    // A word, a byte and a halfword in the next ROM region are all ignored, so CONTROL still reads
    // as ROM bytes. The later halfword 0x10000 above CONTROL does open the port, and reads see it
    // through the next region too.
    bus_write32(CONTROL, 1);
    bus_write8(CONTROL, 1);
    bus_write16(CONTROL + ROM_MAX_SIZE, 1);
    EXPECT_EQ(bus_read16(CONTROL), halfword_at(&image[0xC8]));
    bus_write16(CONTROL + 0x10000, 1);
    EXPECT_EQ(bus_read16(CONTROL + ROM_MAX_SIZE), 1u);
}

} // namespace
