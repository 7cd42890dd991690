/*
 * Plays the four PSG channels through register writes and measures the result: pitch, levels,
 * swing and sounding time of the recording, and the channel bits of the status register. A typical
 * test starts a new game, sets up a channel with a play helper, lets time pass and then looks at
 * the left or right samples. What sounds during run lands in the recording too, so a test that
 * measures a later phase calls forget_recording first. Expected figures are worked out from the
 * register values.
 */
#include "core/memory.h"
#include "sound/noise.h"
#include "sound/psg.h"
#include "sound/sound.h"
#include "tests/sound/sound_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives a test a new game with the sound already on. Tests that loop over cases call start_over
// again, so that no envelope, sweep or length carries over from one case to the next.
class PsgTest : public SoundFixture {
protected:
    static constexpr u32 FULL_WAVE = make_field(WAVE_VOLUME, WAVE_FULL);

    void SetUp() override { start_over(); }

    void start_over()
    {
        start_game();
        switch_on();
    }

    // Lets a loop over channel numbers start any of the four at full volume. The length is ORed in
    // unshifted, so it must fit its field: up to 63, or 255 for the wave channel. Noise has no
    // frequency value and gets the flags alone.
    static void play_channel(u32 number, u32 length = 0, u32 flags = 0)
    {
        switch (number) {
        case PSG_TONE1: play_tone1(LOUDEST_SQUARE | length, FREQUENCY_1024_HZ | flags); break;
        case PSG_TONE2: play_tone2(LOUDEST_SQUARE | length, FREQUENCY_1024_HZ | flags); break;
        case PSG_WAVE: play_wave(0, FULL_WAVE | length, FREQUENCY_1024_HZ | flags); break;
        case PSG_NOISE: play_noise(LOUDEST_ENVELOPE | length, flags); break;
        }
    }

    static u32 status() { return io16(REG_SOUNDCNT_X) & SOUND_STATUS; }
};

double tone_hertz(u32 frequency)
{
    // Value 1024 gives 128 Hz and 1920 gives 1024 Hz. The value must stay below 2048, where the
    // divisor reaches zero.
    return 131072.0 / (2048 - frequency);
}

TEST_F(PsgTest, BothTonesPlayTheirPitch)
{
    for (const auto play : {play_tone1, play_tone2}) {
        for (const u32 frequency : {0, 1024, 1750, 2017}) {
            start_over();
            play(LOUDEST_SQUARE, frequency);
            record(0.25);
            EXPECT_NEAR(pitch(left) / tone_hertz(frequency), 1, 0.002) << frequency;
        }
    }
}

TEST_F(PsgTest, DutySetsTheShareOfTimeSpentHigh)
{
    const double shares[] = {0.125, 0.25, 0.5, 0.75};
    for (u32 duty = 0; duty < std::size(shares); ++duty) {
        start_over();
        play_tone2(LOUDEST_ENVELOPE | make_field(TONE_DUTY, duty), FREQUENCY_1024_HZ);
        record(0.2);
        // A tone alternates between 7 units above zero and 8 below, so its full swing is 15 units
        // and the share of samples at the upper level is the duty.
        EXPECT_EQ(levels(left), (Samples{-8 * PSG_UNIT, 7 * PSG_UNIT}));
        EXPECT_NEAR(double(std::ranges::count(left, 7 * PSG_UNIT)) / left.size(), shares[duty], 0.005);
    }
}

TEST_F(PsgTest, RatioAndMasterVolumesScaleEachSide)
{
    const double scales[] = {0.25, 0.5, 1, 0};
    for (u32 ratio = 0; ratio < std::size(scales); ++ratio) {
        start_over();
        io_write16(REG_SOUNDCNT_H, make_field(PSG_RATIO, ratio));
        io_write16(REG_SOUNDCNT_L,
                   ALL_ROUTES | make_field(PSG_VOLUME_LEFT, 5) | make_field(PSG_VOLUME_RIGHT, 2));
        play_channel(PSG_TONE1);
        record(0.02);
        // A master volume of 7 is full, so the settings 5 and 2 leave 5/7 and 2/7 of the swing
        // that the ratio allows.
        EXPECT_NEAR(swing(left), 15 * PSG_UNIT * scales[ratio] * 5 / 7, 16);
        EXPECT_NEAR(swing(right), 15 * PSG_UNIT * scales[ratio] * 2 / 7, 16);
    }
}

TEST_F(PsgTest, EnvelopeStepsToItsEndAndStaysThere)
{
    constexpr u32 TIME = 2;
    constexpr double STEP_SECONDS = TIME / 64.0;
    for (const auto play : {play_tone1, play_tone2, play_noise}) {
        for (const int direction : {-1, 1}) {
            start_over();
            const u32 up = direction > 0 ? ENVELOPE_UP : 0;
            play(make_field(ENVELOPE_VOLUME, 8) | make_field(ENVELOPE_TIME, TIME) | up, 0);
            record(12 * STEP_SECONDS);
            // From 8 the volume reaches 15 after 7 steps or 0 after 8, so twelve steps also show
            // that it holds at either end.
            for (int step = 0; step < 12; ++step) {
                const int volume = std::clamp(8 + direction * step, 0, 15);
                // A tenth of the step is cut from both ends to keep the volume change out of the
                // measurement. The 25 ms left still hold a whole wave of the 64 Hz tone that value
                // 0 plays.
                const SampleSpan heard =
                    between(left, (step + 0.1) * STEP_SECONDS, (step + 0.9) * STEP_SECONDS);
                EXPECT_NEAR(swing(heard), volume * PSG_UNIT, 16) << "step " << step * direction;
            }
        }
    }
}

TEST_F(PsgTest, OnlyARestartRewindsTheEnvelope)
{
    play_tone2(LOUDEST_SQUARE | make_field(ENVELOPE_TIME, 1), FREQUENCY_1024_HZ);
    // Falling one step every 1/64 s, the volume goes from 15 to 0 in 15/64 = 0.23 s, within this
    // run.
    run(0.3);
    forget_recording();
    // Without the restart bit this write must leave the volume at zero.
    io_write16(REG_SOUND2CNT_H, FREQUENCY_1024_HZ);
    record(0.05);
    EXPECT_EQ(swing(left), 0);

    io_write16(REG_SOUND2CNT_H, FREQUENCY_1024_HZ | CHANNEL_RESTART);
    record(0.15);
    EXPECT_EQ(swing(left), 15 * PSG_UNIT);
}

TEST_F(PsgTest, SweepMovesThePitchByAShareOfTheFrequencyValue)
{
    constexpr u32 TIME = 7;
    constexpr double STEP_SECONDS = TIME / 128.0;
    for (const u32 down : {0u, SWEEP_DOWN}) {
        start_over();
        // The time field counts 1/128 s, and a shift of 4 makes a step change the value by a
        // sixteenth of itself.
        io_write16(REG_SOUND1CNT_L, make_field(SWEEP_TIME, TIME) | down | make_field(SWEEP_SHIFT, 4));
        u32 frequency = 1600;
        play_tone1(LOUDEST_SQUARE, frequency);
        record(4 * STEP_SECONDS);
        for (int step = 0; step < 4; ++step) {
            const SampleSpan heard =
                between(left, (step + 0.05) * STEP_SECONDS, (step + 0.95) * STEP_SECONDS);
            EXPECT_NEAR(pitch(heard) / tone_hertz(frequency), 1, 0.005) << frequency;
            // Upward, 1600 becomes 1700, 1806 and 1918, still below 2048; downward it becomes
            // 1500, 1407 and 1320. Integer division drops the fraction: 1500 / 16 counts as 93.
            frequency = down ? frequency - frequency / 16 : frequency + frequency / 16;
        }
    }
}

TEST_F(PsgTest, SweepThatReachesTheLimitSilencesTheChannel)
{
    // Doubled twice, the first lands on the limit and the second beyond it.
    for (const u32 frequency : {512, 1000}) {
        start_over();
        // The shift stays 0, so a step adds the whole value to itself: 512 becomes 1024, then
        // 2048. With steps 4/128 s apart, the sound ends at the second, after 0.0625 s.
        io_write16(REG_SOUND1CNT_L, make_field(SWEEP_TIME, 4));
        play_tone1(LOUDEST_SQUARE, frequency);
        record(0.15);
        EXPECT_NEAR(sounding_time(left), 2 * 4 / 128.0, 0.001);
        EXPECT_EQ(status(), 0u);
    }
}

TEST_F(PsgTest, LengthStopsAChannelOnlyWhenEnabled)
{
    for (u32 number = 0; number < PSG_CHANNEL_COUNT; ++number) {
        SCOPED_TRACE(number);
        // The channel stops when the count reaches 64, or 256 for the wave, so 24 ticks of 1/256 s
        // remain. That is 0.094 s, well inside the 0.15 s recorded.
        const u32 length = (number == PSG_WAVE ? 256 : 64) - 24;
        start_over();
        play_channel(number, length);
        record(0.15);
        EXPECT_GT(sounding_time(left), 0.149);
        EXPECT_EQ(status(), 1u << number);

        start_over();
        play_channel(number, length, CHANNEL_LENGTH_ENABLE);
        record(0.15);
        EXPECT_NEAR(sounding_time(left), 24 / 256.0, 0.001);
        EXPECT_EQ(status(), 0u);
    }
}

TEST_F(PsgTest, RestartAfterTheLengthHasRunOutPlaysTheWholeLength)
{
    // Indexed by channel number, so the order must match the PSG channel constants.
    constexpr u32 CONTROLS[] = {REG_SOUND1CNT_X, REG_SOUND2CNT_H, REG_SOUND3CNT_X, REG_SOUND4CNT_H};
    for (u32 number = 0; number < PSG_CHANNEL_COUNT; ++number) {
        SCOPED_TRACE(number);
        const u32 full = number == PSG_WAVE ? 256 : 64;
        start_over();
        // Eight ticks take 0.031 s, so the length is used up before the run ends.
        play_channel(number, full - 8, CHANNEL_LENGTH_ENABLE);
        run(0.1);
        ASSERT_EQ(status(), 0u);

        // As a game replays a note: through the control register alone.
        forget_recording();
        const u32 frequency = number == PSG_NOISE ? 0 : FREQUENCY_1024_HZ;
        io_write16(CONTROLS[number], frequency | CHANNEL_LENGTH_ENABLE | CHANNEL_RESTART);
        record(full / 256.0 + 0.1);
        // The onset is subtracted below so that silence before the first nonzero sample does not
        // count towards the note's length.
        const auto onset = std::ranges::find_if(left, [](s16 value) { return value != 0; }) - left.begin();
        // The channels' 256 Hz clock runs on through the restart, so the first tick comes within 1/256 s.
        EXPECT_NEAR(sounding_time(left) - double(onset) / sound_rate, full / 256.0, 1 / 256.0);
        EXPECT_EQ(status(), 0u);
    }
}

TEST_F(PsgTest, ARestartWithASilentFallingEnvelopeSwitchesTheChannelOff)
{
    for (const u32 number : {PSG_TONE1, PSG_TONE2, PSG_NOISE}) {
        for (const u32 up : {0u, ENVELOPE_UP}) {
            SCOPED_TRACE(number);
            start_over();
            // The volume field stays 0. Falling from there the channel could never be heard, so it
            // goes off; rising, it becomes audible and must stay on. The wave channel has no
            // envelope and is left out.
            const u32 envelope = make_field(ENVELOPE_TIME, 1) | up;
            switch (number) {
            case PSG_TONE1: play_tone1(envelope, FREQUENCY_1024_HZ); break;
            case PSG_TONE2: play_tone2(envelope, FREQUENCY_1024_HZ); break;
            case PSG_NOISE: play_noise(envelope, 0); break;
            }
            record(0.1);
            EXPECT_EQ(status(), up ? 1u << number : 0u) << up;
            EXPECT_EQ(swing(left) > 0, up != 0) << up;
        }
    }
}

TEST_F(PsgTest, EachRoutingBitFeedsOneChannelToOneSide)
{
    for (u32 number = 0; number < PSG_CHANNEL_COUNT; ++number) {
        // Shifting a single bit from the first right route up to the noise channel's left route
        // tries one route at a time, with the other side and the other channels unrouted.
        for (u32 route = PSG_TO_RIGHT; route <= PSG_TO_LEFT << PSG_NOISE; route <<= 1) {
            start_over();
            io_write16(REG_SOUNDCNT_L, LOUDEST_MASTER | route);
            play_channel(number);
            record(0.01);
            EXPECT_EQ(swing(right) > 0, route == PSG_TO_RIGHT << number) << number << ' ' << route;
            EXPECT_EQ(swing(left) > 0, route == PSG_TO_LEFT << number) << number << ' ' << route;
        }
    }
}

TEST_F(PsgTest, UnroutedChannelKeepsItsLength)
{
    io_write16(REG_SOUNDCNT_L, LOUDEST_MASTER);
    // Length 63 leaves one tick, about 4 ms, so a channel whose length was counted would be off
    // long before the run ends.
    play_channel(PSG_TONE2, 63, CHANNEL_LENGTH_ENABLE);
    run(0.1);
    EXPECT_EQ(status(), 1u << PSG_TONE2);
}

TEST_F(PsgTest, MasterSwitchStopsEveryChannelForGood)
{
    for (u32 number = 0; number < PSG_CHANNEL_COUNT; ++number)
        play_channel(number);
    run(0.02);
    EXPECT_EQ(status(), SOUND_STATUS);

    io_write16(REG_SOUNDCNT_X, 0);
    io_write16(REG_SOUNDCNT_X, SOUND_MASTER_ENABLE);
    record(0.1);
    // The 0.02 s allowed is the sound played by the run before the switch; nothing may follow it.
    EXPECT_LE(sounding_time(left), 0.02);
    EXPECT_EQ(status(), 0u);
}

TEST_F(PsgTest, WavePlaysItsDigitsHighHalfFirst)
{
    play_wave(0, FULL_WAVE, 0);
    Samples expected;
    for (u32 i = 0; i < WAVE_RAM_SIZE; ++i) {
        const int high = i;
        const int low = (i + 5) % 16;
        // No time passes between starting the channel and filling its RAM, so playback still
        // begins with the first digit.
        io_write8(REG_WAVE_RAM + i, high << 4 | low);
        // Digit 8 is the zero level. Byte 0 holds the digits 0 and 5, which are heard as -8 and -3
        // units.
        expected.insert(expected.end(), {s16((high - 8) * PSG_UNIT), s16((low - 8) * PSG_UNIT)});
    }
    record(0.04);

    // Frequency value 0 plays 1024 digits a second.
    Samples heard;
    // Sampling in the middle of a digit keeps clear of the edges between digits.
    for (u32 digit = 0; digit < expected.size(); ++digit)
        heard.push_back(left[size_t((digit + 0.5) / 1024 * sound_rate)]);
    EXPECT_EQ(heard, expected);
}

TEST_F(PsgTest, WaveVolumeScalesTheDigits)
{
    const struct {
        u32 volume;
        int quarters;
    } cases[] = {
        {make_field(WAVE_VOLUME, WAVE_MUTE), 0},
        {make_field(WAVE_VOLUME, WAVE_QUARTER), 1},
        {make_field(WAVE_VOLUME, WAVE_HALF), 2},
        {WAVE_FORCE_THREE_QUARTERS, 3},
        {FULL_WAVE, 4},
    };
    for (const auto [volume, quarters] : cases) {
        start_over();
        play_wave(0, volume, FREQUENCY_1024_HZ);
        record(0.01);
        EXPECT_EQ(swing(left), 15 * PSG_UNIT * quarters / 4);
    }
}

TEST_F(PsgTest, WaveBanksPlayAloneOrOneAfterTheOther)
{
    play_wave(make_field(WAVE_BANK, 0), FULL_WAVE, FREQUENCY_1024_HZ, 15, 10);
    run(0.001);
    play_wave(make_field(WAVE_BANK, 1), FULL_WAVE, FREQUENCY_1024_HZ, 4, 0);
    run(0.001);

    // The frequency value 1920 plays 1024 * 2048 / 128 = 16384 digits a second. One bank of 32
    // digits therefore repeats at 512 Hz, and both banks together at 256 Hz. With the channel
    // disabled only the zero level, digit 8, remains.
    const struct {
        u32 mode;
        Samples digits;
        double hertz;
    } cases[] = {
        {WAVE_ENABLE | make_field(WAVE_BANK, 0), {10, 15}, 512},
        {WAVE_ENABLE | make_field(WAVE_BANK, 1), {0, 4}, 512},
        {WAVE_ENABLE | WAVE_TWO_BANKS, {0, 4, 10, 15}, 256},
        {WAVE_TWO_BANKS, {8}, 0},
    };
    for (const auto& [mode, digits, hertz] : cases) {
        // The mode changes without a restart, so the running channel must take it up by itself.
        // The run that follows keeps the changeover out of the measurement.
        io_write16(REG_SOUND3CNT_L, mode);
        run(0.04);
        forget_recording();
        record(0.1);
        Samples heard = levels(left);
        for (s16& level : heard)
            level = level / PSG_UNIT + 8;
        EXPECT_EQ(heard, digits);
        EXPECT_NEAR(pitch(left), hertz, 0.5);
    }
}

TEST_F(PsgTest, NoiseTablesHoldTheShiftRegistersOutput)
{
    EXPECT_EQ(std::vector(noise_table_7, std::end(noise_table_7)),
              (std::vector<u32>{0xFE041851, 0xE459D4FA, 0x1C49B5BD, 0x8D2EE655}));
    EXPECT_EQ(noise_table_15[0], 0xFF000200u);
    EXPECT_EQ(noise_table_15[1], 0x0C002800u);

    // A sequence of maximal length has one more 1 than it has 0s.
    u32 ones = 0;
    for (u32 position = 0; position < NOISE_LONG_BITS; ++position)
        ones += noise_bit(noise_table_15, position);
    EXPECT_EQ(ones, 16384u);
}

TEST_F(PsgTest, NoiseFollowsItsSequenceAtItsClockAndAtFullVolume)
{
    // The clock is 524288 / divider / 2^(shift + 1) Hz, with divider 0 counting as one half:
    // 524288 / 0.5 / 256 = 4096. At that slowest rate 300 clocks take 0.073 s, which fits the
    // recording, and they pass the end of the 127-bit sequence twice.
    const struct {
        u32 divider, shift, width;
        double hertz;
    } cases[] = {{0, 7, 0, 4096}, {3, 4, 0, 524288.0 / 3 / 32}, {1, 5, NOISE_SHORT, 8192}};
    for (const auto [divider, shift, width, hertz] : cases) {
        start_over();
        play_noise(LOUDEST_ENVELOPE,
                   make_field(NOISE_DIVIDER, divider) | make_field(NOISE_SHIFT, shift) | width);
        record(0.1);
        for (u32 clock = 0; clock < 300; ++clock) {
            const bool high =
                width ? noise_bit(noise_table_7, clock % 127) : noise_bit(noise_table_15, clock);
            // Unlike a tone, noise does not swing around zero: a 0 bit is silence and a 1 bit the
            // full 15 units.
            ASSERT_EQ(left[std::lround((clock + 0.5) / hertz * sound_rate)], high ? 15 * PSG_UNIT : 0)
                << clock;
        }
    }
}

TEST_F(PsgTest, NoiseSwitchedToTheShortSequenceStaysInsideIt)
{
    play_noise(LOUDEST_ENVELOPE, 0);
    run(0.05);
    // A reference, so the checks below see the live value. The upper 16 bits are the position in
    // the sequence.
    const u32& phase = psg_channels[PSG_NOISE].phase;
    ASSERT_GT(phase >> 16, 1000u);

    // The long sequence has run past position 1000, beyond the 127 bits of the short one. The
    // write must bring the position back at once, before the next bit is looked up.
    io_write16(REG_SOUND4CNT_H, NOISE_SHORT);
    EXPECT_LT(phase >> 16, 127u);
    record(0.1);
    EXPECT_LT(phase >> 16, 127u);
    EXPECT_EQ(levels(between(left, 0.05, 0.1)), (Samples{0, 15 * PSG_UNIT}));
}

} // namespace
