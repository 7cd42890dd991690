/*
 * Boots the emulated machine for a test, plays its sound channels through register writes and
 * collects what comes out. `start_game` hooks the recording into the test host before resetting
 * the parts, then `switch_on` opens the mixer, a play call starts a channel, and `run` or `record`
 * lets the cycles pass. Samples arrive only inside those last two, through the host's block
 * callback.
 */
#include "tests/sound/sound_fixture.h"

#include "core/memory.h"
#include "core/timing.h"
#include "cpu/guest_state.h"
#include "cpu/tarn_port.h"
#include "sound/output.h"
#include "tests/support/test_host.h"

void SoundFixture::SetUpTestSuite()
{
    // The static makes this run once per process, however many suites derive from the fixture.
    [[maybe_unused]] static const int loaded_once = cache_functions_load();
}

void SoundFixture::start_game()
{
    // The old callbacks go first: they hold the `this` of a fixture that has ended.
    test_host = {};
    test_host.frame_skip = ~0u;
    test_host.on_sound_block = [this] {
        const s16* block = sound_out_blocks[sound_block_index];
        // A block interleaves the sides: even places are left, odd ones right.
        for (u32 i = 0; i < SOUND_BLOCK_VALUES; i += 2) {
            left.push_back(block[i]);
            right.push_back(block[i + 1]);
        }
    };
    forget_recording();

    sound_enable_output(true);
    core_reset();
    memory_reset();
    cpu_reset();
    sound_init();
}

void SoundFixture::switch_on()
{
    // The master switch goes first, since the console ignores writes to the tone channels'
    // registers while it is off.
    io_write16(REG_SOUNDCNT_X, SOUND_MASTER_ENABLE);
    io_write16(REG_SOUNDCNT_L, LOUDEST_MASTER | ALL_ROUTES);
    io_write16(REG_SOUNDCNT_H, make_field(PSG_RATIO, RATIO_FULL));
}

void SoundFixture::play_tone1(u32 envelope, u32 frequency)
{
    // The envelope goes in before the restart, which is when the channel takes up its starting
    // volume.
    io_write16(REG_SOUND1CNT_H, envelope);
    io_write16(REG_SOUND1CNT_X, frequency | CHANNEL_RESTART);
}

void SoundFixture::play_tone2(u32 envelope, u32 frequency)
{
    io_write16(REG_SOUND2CNT_L, envelope);
    io_write16(REG_SOUND2CNT_H, frequency | CHANNEL_RESTART);
}

void SoundFixture::play_noise(u32 envelope, u32 control)
{
    io_write16(REG_SOUND4CNT_L, envelope);
    io_write16(REG_SOUND4CNT_H, control | CHANNEL_RESTART);
}

void SoundFixture::play_wave(u32 mode, u32 volume, u32 frequency, u32 first, u32 second)
{
    // Multiplying a digit from 0 to 15 by this repeats it through the word: 15 gives 0xFFFFFFFF.
    constexpr u32 EVERY_DIGIT = 0x11111111;
    io_write16(REG_SOUND3CNT_L, mode | WAVE_ENABLE);
    for (u32 offset = 0; offset < WAVE_RAM_SIZE; offset += 4)
        io_write32(REG_WAVE_RAM + offset, (offset < WAVE_RAM_SIZE / 2 ? first : second) * EVERY_DIGIT);
    io_write16(REG_SOUND3CNT_H, volume);
    io_write16(REG_SOUND3CNT_X, frequency | CHANNEL_RESTART);
}

void SoundFixture::run(double seconds)
{
    const u32 start = total_cycles;
    const u32 cycles = u32(seconds * CYCLES_PER_SECOND);
    // The unsigned difference stays right when `total_cycles` wraps. The last events may carry the
    // time a little past the goal.
    while (total_cycles - start < cycles)
        system_run_events();
}

void SoundFixture::record(double seconds)
{
    // A sample may wait for a frame to end, and then for its block to fill.
    constexpr double LONGEST_DELAY = 0.035;
    // Only the missing part is run: with 0.2 s recorded, asking for 0.5 s runs 0.3 s and the
    // delay.
    run(seconds - double(left.size()) / sound_rate + LONGEST_DELAY);
    ASSERT_GE(left.size(), seconds * sound_rate);
}

void SoundFixture::forget_recording()
{
    left.clear();
    right.clear();
}
