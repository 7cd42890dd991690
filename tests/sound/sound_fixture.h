// A console without a processor: a test writes the registers as a game would, lets the timing loop run and
// listens to the output blocks.
#pragma once

#include "core/io.h"
#include "sound/registers.h"
#include "tests/support/waveform.h"

#include <gtest/gtest.h>

class SoundFixture : public testing::Test {
protected:
    static constexpr u32 LOUDEST_ENVELOPE = make_field(ENVELOPE_VOLUME, 15);
    static constexpr u32 LOUDEST_SQUARE = LOUDEST_ENVELOPE | make_field(TONE_DUTY, DUTY_HALF);
    static constexpr u32 LOUDEST_MASTER = make_field(PSG_VOLUME_LEFT, 7) | make_field(PSG_VOLUME_RIGHT, 7);
    static constexpr u32 ALL_ROUTES = 0xF * (PSG_TO_LEFT | PSG_TO_RIGHT);

    // What one step of a channel's four bits is worth in the output, at full volume.
    static constexpr int PSG_UNIT = 1024;

    static constexpr u32 FREQUENCY_1024_HZ = 1920;

    static void SetUpTestSuite();
    void SetUp() override { start_game(); }

    // A machine just after its reset, and an empty recording.
    void start_game();

    // Switches the unit on, with the four channels as loud as can be on both sides.
    static void switch_on();

    static void play_tone1(u32 envelope, u32 frequency);
    static void play_tone2(u32 envelope, u32 frequency);
    static void play_noise(u32 envelope, u32 control);

    // Fills wave RAM with `first` up to the middle and `second` from there, and plays it.
    static void play_wave(u32 mode, u32 volume, u32 frequency, u32 first = 15, u32 second = 0);

    static void run(double seconds);

    // Runs on until the recording is `seconds` long.
    void record(double seconds);
    void forget_recording();

    Samples left;
    Samples right;
};
