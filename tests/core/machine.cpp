/*
 * Drives a game from a test: register writes start DMA, timers and interrupts, and a loop runs
 * events up to a given line. SetUp loads the function cache, clears the host's hooks and then
 * calls start, which a test may call again for a fresh game.
 */
#include "tests/core/machine.h"

#include "core/game.h"
#include "cpu/tarn_port.h"

#include <algorithm>

Bytes noise(u32 size, u32 seed)
{
    Bytes bytes(size);
    for (u8& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        // The low bits of this generator repeat after a few steps, the lowest after two, so the
        // top byte is taken.
        byte = seed >> 24;
    }
    return bytes;
}

testing::AssertionResult same_bytes(const Bytes& actual, const Bytes& expected)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " bytes in place of " << expected.size();
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto [found, wanted] = std::ranges::mismatch(actual, expected);
    return testing::AssertionFailure()
           << "byte " << found - actual.begin() << " is " << +*found << " in place of " << +*wanted;
}

StoreAlert start_dma(unsigned channel, u32 source, u32 dest, u32 count, u32 control)
{
    const u32 registers = IO + channel * DMA_REG_STRIDE;
    bus_write32(registers + REG_DMA0SAD, source);
    bus_write32(registers + REG_DMA0DAD, dest);
    // One word write sets the count in the low half and the enable bit in the high half, so the
    // addresses must be in place before it.
    return bus_write32(registers + REG_DMA0CNT_L, count | (control | DMACNT_ENABLE) << 16);
}

void start_timer(unsigned timer, u32 reload, u32 control)
{
    bus_write32(IO + REG_TM0CNT_L + timer * TIMER_REG_STRIDE, reload | (control | TMCNT_ENABLE) << 16);
}

void enable_interrupts(u32 sources)
{
    bus_write16(IO + REG_IE, sources);
    bus_write16(IO + REG_IME, 1);
}

void run_to_line(u32 line)
{
    while (bus_read16(IO + REG_VCOUNT) != line)
        system_run_events();
}

void Machine::SetUp()
{
    // A static local loads once for the whole process, however many tests run.
    static const int loaded = cache_functions_load();
    ASSERT_TRUE(loaded);
    test_host = {};
    start();
}

void Machine::start()
{
    write_file(cartridge, image);
    ASSERT_EQ(game_start(cartridge).message, "");
}
