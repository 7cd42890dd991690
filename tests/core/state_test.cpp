/*
 * Checks the file format of saved states and what saving and loading do to a running game. The
 * fixture turns the machine into bytes and back, so a test can damage a file by offset, load it
 * and compare whole snapshots. A busy game has timers, DMA and interrupts going, and the guest
 * played on it mixes what it sees at each interrupt into r0, so a run resumed wrongly ends in
 * different bytes. The offsets below must change together with the format.
 */
#include "tests/core/machine.h"

#include "core/backup.h"
#include "core/state.h"
#include "cpu/block_index.h"
#include "cpu/block_lookup.h"
#include "sound/sound.h"
#include "video/video.h"

#include <algorithm>
#include <random>
#include <utility>

namespace {

// Where things lie in the file.
constexpr u32 AT_TIMING = 476;
// A timer takes 32 bytes, with the reload at 4, the prescale shift at 8 and the FIFO step at 16.
constexpr u32 AT_TIMERS = 488;
constexpr u32 AT_FLASH_BANK = 632;
constexpr u32 AT_EEPROM = 652;
constexpr u32 AT_CLOCK_STATE = 668;
constexpr u32 AT_CLOCK_COUNTS = 735;
constexpr u32 AT_DMA = 1263;
constexpr u32 AT_IO = 396703;
constexpr u32 AT_PADDING = 429487;

class State : public Machine {
protected:
    Bytes snapshot()
    {
        const std::string path = folder.file("snapshot");
        EXPECT_EQ(state_save(path).message, "");
        return read_file(path);
    }

    FileResult load(const Bytes& file)
    {
        write_file(state_file, file);
        FileResult result = state_load(state_file);
        g_state_loaded = !result.failed();
        return result;
    }
};

u32 word_in(const Bytes& file, u32 offset)
{
    return StateFields::read<u32>(&file[offset]);
}

void put_word(Bytes& file, u32 offset, u32 value)
{
    // Offsets such as 735 are not multiples of four, so the word is copied and not stored through
    // a pointer.
    std::memcpy(&file[offset], &value, sizeof value);
}

void start_busy_game()
{
    bus_write16(IO + REG_DISPSTAT, DISPSTAT_VBLANK_IRQ | DISPSTAT_HBLANK_IRQ | DISPSTAT_VCOUNT_IRQ);
    // Timer 0 overflows every 616 cycles, half a line, and timer 1 after 7 of those, every 4,312.
    start_timer(0, 0x10000 - 616, TMCNT_IRQ);
    start_timer(1, 0x10000 - 7, TMCNT_IRQ | TMCNT_COUNT_UP);
    start_dma(0, IO + REG_TM0CNT_L, EWRAM, 2,
              dma_control(DMA_STEP_FIXED, DMA_STEP_INC, DMA_START_HBLANK) | DMACNT_REPEAT);
    // HBlank and timer 0 raise requests too but are left out here, so they show in IF without
    // waking the guest.
    enable_interrupts(IRQ_VBLANK | IRQ_VCOUNT | IRQ_TIMER0 << 1);
}

// A guest that sleeps between interrupts, and folds all that it sees of each into r0.
void play_until(u32 cycle, bool touches_sound)
{
    while (total_cycles < cycle) {
        if (touches_sound)
            bus_write16(IO + REG_SOUND1CNT_L, 0);
        bus_write8(IO + REG_HALTCNT, 0);
        system_run_events();

        ASSERT_EQ(guest_slot(SLOT_PC), VECTOR_IRQ);
        // The word reads take in VCOUNT and IF beside the registers named. Multiplying by 31
        // before each addition makes the order of what was seen count as well as the values.
        for (u32 seen : {total_cycles, bus_read32(IO + REG_DISPSTAT), bus_read32(IO + REG_IE)})
            guest_slot(0) = guest_slot(0) * 31 + seen;
        // All requests are cleared before the return, or one that is enabled and still pending
        // would be taken at once. LR lies 4 past the address to resume.
        bus_write16(IO + REG_IF, 0xFFFF);
        guest_slot(SLOT_CPSR) = current_spsr();
        guest_slot(SLOT_PC) = after_exception_return(guest_slot(SLOT_LR) - 4);
    }
}

TEST_F(State, EveryFieldLiesAtItsOffset)
{
    guest_slot(3) = 0x33333333;
    spsr_table[MODE_UNDEFINED] = 0x55555555;
    start_timer(3, 0x1234, 2);
    start_dma(2, ROM + 8, VRAM, 77, dma_control(DMA_STEP_INC, DMA_STEP_INC, DMA_START_VBLANK));
    system_run_events();
    bus_write8(BACKUP + 0x8000, 0);
    bus_write16(ROM + 0xC6, 7);
    bus_write16(ROM + 0xC8, 1);
    bus_write16(ROM + 0xC4, 4);
    // Each place holds its own address, so a block at a wrong offset is easy to recognise. The
    // last EWRAM word, at 296347, fixes the end of that 256 KB block.
    for (u32 address : {IWRAM, EWRAM, EWRAM + 0x3FFFC, VRAM, OAM, PALETTE})
        bus_write32(address, address);
    bus_write32(IO + REG_BG2X, 0x123);
    bus_write32(IO + REG_BG3Y, 0x456);

    const Bytes file = snapshot();
    ASSERT_EQ(file.size(), 430147u);
    // Some entries need working out. 280 + 3 * 28 + 20 is the sixth word of the fourth register
    // bank, the supervisor stack pointer. Timer 3 keeps its reload as ticks to the overflow,
    // 0x10000 - 0x1234, and its control of 2 as the shift 8, for 256 cycles. The bytes at 676 to
    // 678 are the clock port's data 4, direction 7 and control 1.
    const std::pair<u32, u32> words[] = {
        {12, 0x33333333},
        {60, ROM},
        {276, 0x55555555},
        {280 + 3 * 28 + 20, 0x03007FE0},
        {476, 960},
        {480, 272},
        {484, 272},
        {488 + 96 + 4, 0x10000 - 0x1234},
        {488 + 96 + 8, 8},
        {488 + 96 + 28, 1},
        {616, 0},
        {620, 1},
        {636, 0x1C},
        {640, 0xC2},
        {668, 1},
        {675, 0x01070400},
        {731, 0x40},
        {1263 + 88, 2},
        {1263 + 88 + 4, ROM + 8},
        {1263 + 88 + 12, 77},
        {1263 + 88 + 36, 1},
        {1439, IWRAM},
        {34207, EWRAM},
        {296347, EWRAM + 0x3FFFC},
        {296351, VRAM},
        {394655, OAM},
        {395679, PALETTE},
        {396703 + REG_KEYINPUT, 0x3FF},
        {429471, 0x123},
        {429483, 0x456},
    };
    for (const auto& [offset, value] : words)
        EXPECT_EQ(word_in(file, offset), value) << "at " << offset;
    EXPECT_EQ(std::count(file.begin() + AT_PADDING, file.end(), 0), 660);
}

TEST_F(State, ALoadBringsBackEveryFieldAndWhatFollowsFromThem)
{
    start_busy_game();
    play_until(200'000, false);
    bus_write16(PALETTE + 0x3FE, 0x001F);
    // The file gets 0 in this slot below, yet the snapshot after the load must show 1, because a
    // load raises the flag itself.
    guest_slot(SLOT_PC_CHANGED) = 1;
    Bytes expected = snapshot();
    // These bytes must survive a load and the next save, while the padding filled with 0xEE below
    // comes back as zeros.
    std::ranges::copy(noise(512), &expected[751]); // reserved

    Bytes file = expected;
    std::fill(file.begin() + AT_PADDING, file.end(), 0xEE);
    put_word(file, SLOT_PC_CHANGED * 4, 0);
    start();
    // What the load must refresh is first made stale: both dirty flags are down, and a block from
    // IWRAM is in the index that the load has to drop.
    sprite_lists_dirty = 0;
    sound_dirty = false;
    ASSERT_TRUE(lookup_arm_block(IWRAM));
    ASSERT_EQ(load(file).message, "");

    EXPECT_TRUE(same_bytes(snapshot(), expected));
    EXPECT_EQ(palette_rgb565[511], 0xF800);
    EXPECT_TRUE(sprite_lists_dirty);
    EXPECT_TRUE(sound_dirty);
    EXPECT_FALSE(find_block({IWRAM, InstructionSet::Arm}));
}

// The action runs once, in the first hand-off after one frame has passed. The unbroken run saves a
// state there; each resumed run loads that state in a hand-off of its own and must end the fifth
// frame with the same bytes.
TEST_F(State, OneSavedInEitherHandOffResumesFromEitherLikeTheUnbrokenRun)
{
    constexpr u32 END = 5 * CYCLES_PER_FRAME;
    const auto run = [&](bool in_audio, bool touches_sound, std::function<void()> action) {
        start();
        test_host = {};
        const auto once = [&, done = false]() mutable {
            // The flag is set before the action runs, because a load puts total_cycles back to the
            // saved cycle and the next hand-off would otherwise load again, without end.
            if (total_cycles > CYCLES_PER_FRAME && !std::exchange(done, true))
                action();
        };
        if (in_audio)
            test_host.on_sound_block = once;
        else
            test_host.on_frame = [once = once](const u16*) mutable { once(); };
        start_busy_game();
        play_until(END, touches_sound);
        return snapshot();
    };

    // Touching a sound register makes blocks come in the middle of frames, and not only at their ends.
    for (bool touches_sound : {false, true}) {
        for (bool saved_in_audio : {false, true}) {
            Bytes state;
            const Bytes unbroken = run(saved_in_audio, touches_sound, [&] { state = snapshot(); });
            ASSERT_FALSE(state.empty());
            for (bool loaded_in_audio : {false, true}) {
                const Bytes resumed = run(loaded_in_audio, touches_sound, [&] {
                    // Spoiling r0 first makes the comparison fail if the load does not restore it.
                    guest_slot(0) = 0;
                    EXPECT_EQ(load(state).message, "");
                });
                EXPECT_TRUE(same_bytes(resumed, unbroken))
                    << touches_sound << saved_in_audio << loaded_in_audio;
            }
        }
    }
}

TEST_F(State, ALoadInTheAudioHandOffAbandonsTheFrameEnd)
{
    run_to_line(50);
    guest_slot(SLOT_PC) = ROM + 0x40;
    bus_write16(IO + REG_DISPSTAT, 60 << 8 | DISPSTAT_VCOUNT_IRQ);
    bus_write16(IO + REG_IE, IRQ_VCOUNT);
    bus_write8(IO + REG_HALTCNT, 0);
    const Bytes halted_with_interrupts_off = snapshot();

    start();
    int frames_at_load = 0;
    // The load happens inside system_run_events, which goes on with the loaded machine until that
    // guest wakes and shows no further frame on the way.
    test_host.on_sound_block = [&] {
        frames_at_load = test_host.frames;
        EXPECT_EQ(load(halted_with_interrupts_off).message, "");
    };
    bus_write8(IO + REG_HALTCNT, 0);
    system_run_events();

    EXPECT_EQ(test_host.frames, frames_at_load);
    EXPECT_EQ(total_cycles, 60u * 1232);
    EXPECT_EQ(guest_slot(SLOT_PC), ROM + 0x40);
    EXPECT_TRUE(guest_slot(SLOT_PC_CHANGED));
}

TEST_F(State, ABadFileIsRefusedAndChangesNothing)
{
    start_busy_game();
    const Bytes good = snapshot();
    play_until(100'000, false);
    // The game has moved on since the good file, so even a part taken over from a refused file
    // would show.
    const Bytes before = snapshot();

    // Each set damages a fresh copy of the good file. The good FIFO step of timer 0, for example,
    // is 2^40 / (616 × 44100) = 40,474, while 256 would fit a period of some 97,000 cycles.
    const std::vector<std::pair<u32, u32>> damages[] = {
        {{SLOT_MODE_INDEX * 4, 7}},
        {{AT_TIMING + 4, 0}},                             // a budget of nothing
        {{AT_TIMING + 8, 1}},                             // a budget that passes the next event
        {{AT_TIMING + 8, 0x7FFFFFFF}},                    // a line without end
        {{AT_TIMERS + 4, 0}},                             // reload
        {{AT_TIMERS + 8, 32}},                            // prescale
        {{AT_TIMERS + 16, 0}},                            // FIFO step
        {{AT_TIMERS + 16, 256}},                          // one that belongs to a far longer period
        {{AT_EEPROM, 3}, {AT_EEPROM + 4, 0}},             // collecting an address of no width
        {{AT_EEPROM + 4, 64}},                            // address width
        {{AT_EEPROM + 8, 128 * KB}},                      // address
        {{AT_EEPROM + 8, 128 * KB - 1}},                  // address
        {{AT_EEPROM, 4}, {AT_EEPROM + 12, 64}},           // data bit
        {{AT_CLOCK_COUNTS, 13}},                          // byte count
        {{AT_CLOCK_STATE, 2}, {AT_CLOCK_COUNTS + 4, -1}}, // command bit
        {{AT_CLOCK_STATE, 4}, {AT_CLOCK_COUNTS, 12}, {AT_CLOCK_COUNTS + 4, 96}},
        {{AT_DMA, 4}},                       // channel
        {{AT_DMA + 12, 0x4001}},             // count
        {{AT_DMA + 44 + 20, DMA_FIFO_A}},    // a disabled channel that a FIFO would run
        {{AT_IO + REG_DISPSTAT, 160 << 16}}, // a line to draw below the screen
        {{AT_IO + REG_DISPSTAT, 228 << 16 | DISPSTAT_VBLANK}},
    };
    for (const auto& damage : damages) {
        Bytes file = good;
        for (const auto& [offset, value] : damage)
            put_word(file, offset, value);
        EXPECT_TRUE(load(file).failed()) << "at " << damage.back().first;
    }
    EXPECT_TRUE(load({good.begin(), good.end() - 1}).failed());
    EXPECT_TRUE(state_load(folder.file("missing")).failed());

    EXPECT_TRUE(same_bytes(snapshot(), before));
    // The undamaged file still loads, so the refusals came from the damage.
    EXPECT_FALSE(load(good).failed());
}

TEST_F(State, AFlashBankOutOfRangeLoadsAsTheFirst)
{
    Bytes file = snapshot();
    // A bank is kept as a byte offset: 64 KB stays as it is, and one more becomes 0 without
    // failing the load.
    for (const auto& [stored, loaded] : {std::pair{64 * KB, 64 * KB}, {64 * KB + 1, 0}}) {
        put_word(file, AT_FLASH_BANK, stored);
        ASSERT_FALSE(load(file).failed());
        EXPECT_EQ(backup_state.flash_bank, loaded);
    }
}

TEST_F(State, WhateverAGuestDoesItsStateIsAccepted)
{
    test_host.on_frame = [](const u16*) { guest_end(); }; // in case a DMA run halts it
    std::mt19937 random(9);
    for (int round = 0; round < 60; ++round) {
        for (int access = 0; access < 200; ++access) {
            // ANDing two random values sets a bit one time in four. Registers from REG_KEYINPUT
            // up, IE and IME among them, are not hit, so no interrupt gets enabled.
            bus_write16(IO + random() % REG_KEYINPUT, random() & random());
            bus_write16(ROM + 0xC4 + random() % 6, random() % 8);
            random() % 2 ? bus_write16(EEPROM, random()) : bus_read16(EEPROM);
            // A guest left halted would sleep on through the next run of events, with no interrupt
            // enabled to wake it.
            guest_slot(SLOT_HALT_STATE) = CPU_RUNNING;
            if (access % 16 == 0)
                system_run_events();
        }
        ASSERT_EQ(load(snapshot()).message, "") << round;
    }
}

} // namespace
