/*
 * Checks what a write to a sound register does besides storing its value, at byte, halfword and
 * word width. Writes go through the io_write functions; the tests then compare the register
 * contents read with io16 or io32, the channel and FIFO state, and the recorded sound. Many cases
 * turn on the master switch, since channel registers hold zero while the unit is off. That is why
 * the switch comes first wherever a channel is meant to play.
 */
#include "core/memory.h"
#include "sound/fifo.h"
#include "sound/psg.h"
#include "tests/sound/sound_fixture.h"

#include <algorithm>

namespace {

using RegisterWritesTest = SoundFixture;

TEST_F(RegisterWritesTest, ByteAndWordWritesPlayWhatHalfwordWritesDo)
{
    // An entry covers two neighbouring halfword registers, the lower one in its low bits. The
    // order matters: the master switch first, and a channel's restart after its settings.
    const u32 words[][2] = {
        {REG_SOUNDCNT_X, SOUND_MASTER_ENABLE},
        {REG_SOUNDCNT_L, make_field(PSG_RATIO, RATIO_HALF) << 16 | LOUDEST_MASTER | ALL_ROUTES},
        {REG_SOUND1CNT_L, LOUDEST_SQUARE << 16 | make_field(SWEEP_TIME, 2) | make_field(SWEEP_SHIFT, 6)},
        {REG_SOUND1CNT_X, CHANNEL_RESTART | 1700},
        {REG_WAVE_RAM + 4, 0x13579BDF},
        {REG_SOUND3CNT_L, WAVE_FORCE_THREE_QUARTERS << 16 | WAVE_ENABLE},
        {REG_SOUND3CNT_X, CHANNEL_RESTART | 1500},
    };
    const auto play = [&](u32 width, StoreAlert write(u32, u32)) {
        start_game();
        for (const auto [offset, word] : words) {
            // Pieces go out lowest address first. At width 2, byte 0 sends bits 0 to 15 and byte 2
            // sends bits 16 to 31.
            for (u32 byte = 0; byte < 4; byte += width)
                write(offset + byte, bits(word, 8 * byte, 8 * width));
            EXPECT_EQ(io32(offset), word);
        }
        record(0.1);
        return left;
    };

    const Samples by_halfwords = play(2, io_write16);
    EXPECT_GT(swing(by_halfwords), 0);
    EXPECT_TRUE(play(1, io_write8) == by_halfwords);
    EXPECT_TRUE(play(4, io_write32) == by_halfwords);
}

TEST_F(RegisterWritesTest, LowByteRestartsAgainWhileTheRestartBitIsStored)
{
    switch_on();
    play_tone1(LOUDEST_SQUARE | make_field(TONE_LENGTH, 63), FREQUENCY_1024_HZ | CHANNEL_LENGTH_ENABLE);
    run(0.02);
    ASSERT_FALSE(psg_channels[PSG_TONE1].active);
    // The one remaining tick has run out and the channel is off. The restart bit sits in the
    // stored high byte, so writing just the low byte starts the note again.
    io_write8(REG_SOUND1CNT_X, 0);
    EXPECT_TRUE(psg_channels[PSG_TONE1].active);
}

TEST_F(RegisterWritesTest, StatusBitsCannotBeWritten)
{
    // Stored directly, because a write through io_write16 cannot set these bits.
    io16(REG_SOUNDCNT_X) = 0x0005;
    io_write16(REG_SOUNDCNT_X, 0x800A);
    EXPECT_EQ(io16(REG_SOUNDCNT_X), 0x8005);
    io_write8(REG_SOUNDCNT_X, 0x8A);
    EXPECT_EQ(io16(REG_SOUNDCNT_X), 0x0085);
}

TEST_F(RegisterWritesTest, OnlyChannelRegistersAskForAnUpdate)
{
    const struct {
        u32 offset;
        bool asks;
    } cases[] = {{REG_SOUND1CNT_L, true}, {REG_SOUND4CNT_H, true}, {REG_SOUND1CNT_X + 2, false},
                 {REG_SOUNDCNT_L, false}, {REG_SOUNDBIAS, false},  {REG_WAVE_RAM, false}};
    // With the unit off, channel registers would read back as zero instead of 0x1234.
    switch_on();
    for (const auto [offset, asks] : cases) {
        sound_dirty = false;
        io_write16(offset, 0x1234);
        EXPECT_EQ(sound_dirty, asks) << offset;
        EXPECT_EQ(io16(offset), 0x1234) << offset;
    }
}

TEST_F(RegisterWritesTest, WhileTheUnitIsOffItsChannelsRegistersHoldZero)
{
    const auto expect_channels_cleared = [] {
        // The range ends before REG_SOUNDCNT_H, so master volume and routing are cleared as well,
        // while the ratio and the bias survive.
        for (u32 offset = REG_SOUND1CNT_L; offset < REG_SOUNDCNT_H; offset += 2)
            ASSERT_EQ(io16(offset), 0u) << offset;
    };
    const auto play_all = [] {
        io_write16(REG_SOUNDCNT_L, LOUDEST_MASTER | ALL_ROUTES);
        // The writes differ in width on purpose, so that a word, a byte and halfwords are all
        // refused while the unit is off.
        io_write32(REG_SOUND1CNT_L, LOUDEST_SQUARE << 16);
        io_write8(REG_SOUND1CNT_X + 1, (CHANNEL_RESTART | FREQUENCY_1024_HZ) >> 8);
        play_tone2(LOUDEST_SQUARE, FREQUENCY_1024_HZ);
        play_wave(0, make_field(WAVE_VOLUME, WAVE_FULL), FREQUENCY_1024_HZ);
        play_noise(LOUDEST_ENVELOPE, 0);
    };

    // A menu beeps before the player has switched the sound on.
    io_write16(REG_SOUNDCNT_H, make_field(PSG_RATIO, RATIO_FULL));
    io_write16(REG_SOUNDBIAS, SOUNDBIAS_MIDDLE);
    play_all();
    expect_channels_cleared();
    EXPECT_EQ(io16(REG_SOUNDCNT_H), make_field(PSG_RATIO, RATIO_FULL));
    EXPECT_EQ(io16(REG_SOUNDBIAS), SOUNDBIAS_MIDDLE);
    run(1);
    io_write16(REG_SOUNDCNT_X, SOUND_MASTER_ENABLE);
    io_write16(REG_SOUNDCNT_L, LOUDEST_MASTER | ALL_ROUTES);
    record(0.5);
    EXPECT_EQ(swing(left), 0);
    EXPECT_EQ(io16(REG_SOUNDCNT_X) & SOUND_STATUS, 0u);

    // Switched off while playing, the unit forgets it all; switched on, it plays what it is given anew.
    play_all();
    run(0.05);
    ASSERT_EQ(io16(REG_SOUNDCNT_X) & SOUND_STATUS, SOUND_STATUS);
    io_write16(REG_SOUNDCNT_X, 0);
    expect_channels_cleared();
    io_write16(REG_SOUNDCNT_X, SOUND_MASTER_ENABLE);
    // The restart finds the envelope register cleared to volume 0, so the earlier note must not
    // come back.
    io_write16(REG_SOUND2CNT_H, FREQUENCY_1024_HZ | CHANNEL_RESTART);
    io_write16(REG_SOUNDCNT_L, LOUDEST_MASTER | ALL_ROUTES);
    forget_recording();
    record(0.3);
    EXPECT_EQ(swing(between(left, 0.05, 0.3)), 0);

    play_all();
    forget_recording();
    record(0.1);
    EXPECT_GT(swing(between(left, 0.05, 0.1)), 0);
}

TEST_F(RegisterWritesTest, FifoPortTakesSamplesLowestByteFirstAtItsLowestAddressOnly)
{
    // Only writes at the port's lowest address queue samples, and these are not stored. Writes to
    // the other bytes are stored like plain memory, which is why the port reads back as 0x55667700
    // at the end.
    io_write8(REG_FIFO_B, 0x01);
    io_write8(REG_FIFO_B + 1, 0x77);
    io_write16(REG_FIFO_B, 0x0302);
    io_write16(REG_FIFO_B + 2, 0x5566);
    io_write32(REG_FIFO_B, 0x07060504);

    const DirectSoundFifo& fifo = sound_fifos[1];
    EXPECT_EQ(Samples(fifo.samples, fifo.samples + fifo.write_index), (Samples{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(sound_fifos[0].write_index, 0u);
    EXPECT_EQ(io32(REG_FIFO_B), 0x55667700u);
}

TEST_F(RegisterWritesTest, StateLoadPutsATonePatternBackToHalfDuty)
{
    switch_on();
    play_tone2(LOUDEST_ENVELOPE | make_field(TONE_DUTY, DUTY_EIGHTH), FREQUENCY_1024_HZ);
    // The duty register asks for an eighth, but after loading the tone is high for half of the
    // time until its pattern is set again.
    sound_state_loaded();
    record(0.2);
    EXPECT_NEAR(double(std::ranges::count(left, 7 * PSG_UNIT)) / left.size(), 0.5, 0.005);
}

} // namespace
