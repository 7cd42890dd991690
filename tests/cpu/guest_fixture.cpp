/*
 * Sets up a guest for a test and runs it: a game is started from a file of zeros, code is written
 * straight into the host memory behind guest addresses, and translated code is entered until the
 * frame callback ends it. Code and registers are set after restart, which starts the game over.
 */
#include "tests/cpu/guest_fixture.h"

#include "core/cartridge.h"
#include "core/game.h"
#include "core/timing.h"
#include "cpu/execution.h"
#include "cpu/tarn_port.h"

namespace {

u8* host_byte(u32 address)
{
    if (address < BIOS_SIZE)
        return bios_area + address;
    return read_page_map[page_of(address)] + page_offset(address);
}

} // namespace

void GuestTest::restart()
{
    const std::string path = folder.file("blank.gba");
    if (!file_exists(path))
        write_file(path, Bytes(CARTRIDGE_SIZE));
    start_cartridge(path);
}

void GuestTest::start_cartridge(const std::string& path)
{
    static const bool loaded = cache_functions_load();
    ASSERT_TRUE(loaded);
    // Drops the counts and the callback of the guest before.
    test_host = {};
    ASSERT_FALSE(game_start(path).failed());
}

void GuestTest::place(u32 address, std::span<const u8> bytes)
{
    for (u8 byte : bytes)
        *host_byte(address++) = byte;
}

void GuestTest::place_words(u32 address, std::initializer_list<u32> words, u32 times)
{
    // Repeats the list as a whole: two words and times 2 give a, b, a, b.
    for (u32 index = 0; index < words.size() * times; ++index)
        word_at(host_byte(address + 4 * index)) = words.begin()[index % words.size()];
}

u32 GuestTest::word(u32 address)
{
    return word_at(host_byte(address));
}

void GuestTest::go_to(u32 address, InstructionSet set)
{
    r(SLOT_PC) = address;
    r(SLOT_CPSR) = (r(SLOT_CPSR) & ~PSR_THUMB) | (set == InstructionSet::Thumb ? PSR_THUMB : 0);
}

void GuestTest::run_frames(int count)
{
    test_host.on_frame = [&count](const u16*) {
        if (--count == 0)
            guest_end();
    };
    enter_translated_code(cycles_to_event);
    // The callback refers to this call's count, so it must not outlive the call.
    test_host.on_frame = nullptr;
}

void GuestTest::run_budget(u32 cycles)
{
    io16(REG_VCOUNT) = LINES_PER_FRAME - 1;
    io16(REG_DISPSTAT) = DISPSTAT_VBLANK | DISPSTAT_HBLANK;
    video_countdown = cycles_to_event = cycles;
    run_frames(1);
}

void GuestTest::run(GuestCode code, u32 address)
{
    place(address, code);
    go_to(address, code.set);
    run_frames();
}
