/*
 * Checks how elapsed cycles become output blocks, and how the mix ring becomes samples.
 * sound_update turns the clock into blocks, each reported through test_host.on_sound_block;
 * sound_drain empties the ring into a buffer. The ring, its read position and the block index are
 * shared globals, so tests set them directly first.
 */
#include "cpu/guest_state.h"
#include "sound/mixer.h"
#include "sound/output.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/test_host.h"

#include <algorithm>

namespace {

using MixerTest = SoundFixture;

TEST_F(MixerTest, BlocksFlowAtTheOutputRateAndInTurnWhileTheClockWraps)
{
    sound_block_index = 0;
    test_host.on_sound_block = [] { ASSERT_EQ(sound_block_index, (test_host.sound_blocks - 1) % 8u); };

    // The clock wraps after 256 s. No update is a whole number of frames, so fractions must be carried.
    constexpr u32 UPDATES = 300'000;
    constexpr u32 CYCLES = 14'400;
    // The last products pass 2^32 (300,000 * 14,400 is 4,320,000,000), so the u32 clock value
    // wraps.
    for (u32 update = 1; update <= UPDATES; ++update)
        sound_update(update * CYCLES);
    EXPECT_EQ(test_host.sound_blocks, int(double(UPDATES) * CYCLES / CYCLES_PER_SECOND * 44100 / 738));
}

TEST_F(MixerTest, DrainClampsScalesWrapsAndLeavesSilence)
{
    mix_read_pos = MIX_RING_SIZE - 2;
    // Values are clamped to -2048..2047 and then multiplied by 16: 3000 becomes 2047 * 16 = 32752.
    mix_ring[MIX_RING_SIZE - 2] = 3000;
    mix_ring[MIX_RING_SIZE - 1] = -3000;
    mix_ring[0] = 100;
    mix_ring[1] = -1;

    Samples block(4);
    sound_drain(block.data(), block.size() * sizeof(s16));
    EXPECT_EQ(block, (Samples{32752, -32768, 1600, -16}));
    EXPECT_EQ(mix_read_pos, 2u);
    EXPECT_EQ(levels(mix_ring), Samples{0});
}

TEST_F(MixerTest, NothingOfTheLastGameIsHeardInTheNext)
{
    io_write16(REG_SOUND1CNT_L, make_field(SWEEP_TIME, 1));
    std::ranges::fill(mix_ring, 500);

    start_game();
    record(0.8);
    EXPECT_EQ(levels(left), Samples{0});

    switch_on();
    play_tone1(LOUDEST_SQUARE, FREQUENCY_1024_HZ);
    record(1);
    EXPECT_NEAR(pitch(between(left, 0.9, 1)), 1024, 2);
}

TEST_F(MixerTest, HostCanCutABacklogShortInsideAHandOff)
{
    for (void (*action)() : {sound_state_loaded, guest_end}) {
        start_game();
        test_host.on_sound_block = action;
        // A quarter of a second is enough for 14 blocks of 738 frames, yet delivery must end after
        // the block whose callback stepped in.
        sound_update(CYCLES_PER_SECOND / 4);
        EXPECT_EQ(test_host.sound_blocks, 1);
    }
}

TEST_F(MixerTest, SwitchingOnOutputThatIsOnLosesNothing)
{
    switch_on();
    play_tone2(LOUDEST_SQUARE, FREQUENCY_1024_HZ);
    for (int i = 0; i < 30; ++i) {
        run(0.01);
        sound_enable_output(true);
    }
    EXPECT_NEAR(sounding_time(left), 0.3, 0.035);
}

} // namespace
