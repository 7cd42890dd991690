/*
 * Plays known samples through the two sound FIFOs and measures what the mixer hands over. Most
 * tests put a sine in EWRAM, let DMA and a timer feed it to a FIFO, and check the pitch, height
 * and smoothness of the recording while timers restart, states load or output is switched off. The
 * recorded times count from the last start of the game or the last dropped recording. The
 * timekeeping tests leave out the CPU and DMA and compare clicks with the timer overflows that
 * should cause them.
 */
#include "core/memory.h"
#include "core/state.h"
#include "core/timers.h"
#include "core/timing.h"
#include "sound/fifo.h"
#include "sound/mixer.h"
#include "sound/output.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/files.h"
#include "tests/support/test_host.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Not a divisor of the FIFO's size, so a FIFO that is no longer refilled does not play the same tone.
constexpr u32 SINE_SAMPLES = 50;
constexpr int SINE_AMPLITUDE = 100;
// From the lowest to the highest output value. A sample step is 256 in the output, so this is 2 *
// 100 * 256 = 51200.
constexpr int SINE_SWING = 2 * SINE_AMPLITUDE * 256;

// One way to feed a FIFO: which FIFO, by which DMA channel and at the pace of which timer. The
// defaults are FIFO A, DMA 1 and timer 0.
struct Stream {
    u32 fifo = 0;
    u32 dma = 1;
    u32 timer = 0;
    u32 period = 1024; // cycles a sample

    // With 2^24 cycles a second, 1024 cycles a sample give 16384 samples a second and a tone of
    // 327.68 Hz.
    double hertz() const { return double(CYCLES_PER_SECOND) / period / SINE_SAMPLES; }
};

class FifoTest : public SoundFixture {
protected:
    void SetUp() override { start_over(); }

    // Tests that try several streams call this before each, so that no register, FIFO or recorded
    // sound is left from the one before.
    void start_over()
    {
        start_game();
        io_write16(REG_SOUNDCNT_X, SOUND_MASTER_ENABLE);
        s8 sine[SINE_SAMPLES];
        for (u32 i = 0; i < SINE_SAMPLES; ++i)
            sine[i] = s8(std::lround(SINE_AMPLITUDE * std::sin(2 * std::numbers::pi * i / SINE_SAMPLES)));
        // EWRAM does not hold a whole number of sines, so the tone would break at its end. Its
        // 262144 samples last 16 seconds at 1024 cycles each, longer than the longest of these
        // streams.
        for (u32 i = 0; i < EWRAM_SIZE; ++i)
            *ewram_byte(i) = sine[i % SINE_SAMPLES];
    }

    static void connect(const Stream& stream)
    {
        const u32 a = FIFO_A_FULL_VOLUME | FIFO_A_ROUTING | make_field(FIFO_A_TIMER, stream.timer);
        const u32 b = FIFO_B_FULL_VOLUME | FIFO_B_ROUTING | make_field(FIFO_B_TIMER, stream.timer);
        // The whole register is written, so the FIFO that is not chosen is routed to neither side.
        io_write16(REG_SOUNDCNT_H, stream.fifo == 0 ? a : b);

        const u32 channel = stream.dma * DMA_REG_STRIDE;
        io_write32(REG_DMA0SAD + channel, region_start(REGION_EWRAM));
        io_write32(REG_DMA0DAD + channel,
                   region_start(REGION_IO) + (stream.fifo == 0 ? REG_FIFO_A : REG_FIFO_B));
        // With this start mode the FIFO itself asks for more data whenever it runs low, and the
        // repeat flag keeps the channel enabled for the next request.
        io_write16(REG_DMA0CNT_H + channel,
                   DMACNT_ENABLE | DMACNT_REPEAT | make_field(DMACNT_START, DMA_START_SPECIAL));
    }

    static void start_timer(const Stream& stream)
    {
        // The timer counts up and overflows past 0xFFFF, so a period of 1024 needs a reload of
        // 0xFC00. The reload must be written before the enable bit, which makes the timer take it
        // over.
        io_write16(REG_TM0CNT_L + stream.timer * TIMER_REG_STRIDE, 0x10000 - stream.period);
        io_write16(REG_TM0CNT_H + stream.timer * TIMER_REG_STRIDE, TMCNT_ENABLE);
    }

    static void play(const Stream& stream)
    {
        connect(stream);
        start_timer(stream);
    }

    // The sine must be there, whole and unbroken, from soon after `from` until `to`.
    void expect_sine(const Stream& stream, double from, double to)
    {
        record(to);
        // Time for two whole FIFOs of samples and 1 ms more: 2 * 32 * 1024 cycles are 3.9 ms, so
        // about 4.9 ms are left out at the default period.
        const double time_to_fill = 2.0 * FIFO_SIZE * stream.period / CYCLES_PER_SECOND + 0.001;
        const SampleSpan heard = between(left, from + time_to_fill, to);
        // The pitch may be off by 0.05 percent and the height by one sample step.
        EXPECT_NEAR(pitch(heard) / stream.hertz(), 1, 0.0005);
        EXPECT_NEAR(swing(heard), SINE_SWING, 256);

        // The output bends where the slope between samples changes, by at most 3 of their steps. Leaving out
        // or repeating a frame on the flank would bend it by 12.
        const double samples_per_frame = double(CYCLES_PER_SECOND) / stream.period / sound_rate;
        // Below one sample a frame the bend grows with the ratio, and above it with its square, as
        // each frame then spans several samples. Half a sample a frame allows 3 * 256 * 0.5 + 32 =
        // 416, and two samples allow 3 * 256 * 2 * 2 + 32 = 3104.
        EXPECT_LE(sharpest_bend(heard), 3 * 256 * samples_per_frame * std::max(samples_per_frame, 1.0) + 32);
        // The routing bits set by connect send the FIFO to both sides alike.
        EXPECT_TRUE(left == right);
    }

    // Does something in the next frame hand-off, as the front end would.
    static void at_frame_end(const std::function<void()>& action)
    {
        const int frames = test_host.frames;
        // Skipping is switched off so that the very next frame is handed over, and goes back to
        // its largest value afterwards.
        test_host.frame_skip = 0;
        test_host.on_frame = [&](const u16*) { action(); };
        while (test_host.frames == frames)
            system_run_events();
        // The callback refers to this function's argument, so it must be gone before the return.
        test_host.on_frame = nullptr;
        test_host.frame_skip = ~0u;
    }

    void save_state()
    {
        // Saved inside the hand-off, the same point at which load_state loads.
        at_frame_end([&] { EXPECT_FALSE(state_save(folder.file("state")).failed()); });
    }

    void load_state()
    {
        at_frame_end([&] {
            EXPECT_FALSE(state_load(folder.file("state")).failed());
            g_state_loaded = 1;
            // Dropping the recording in the same hand-off makes the load second 0 of whatever the
            // test checks next.
            forget_recording();
        });
    }

    // No more and no less has been handed over than `seconds` of play give.
    void expect_recording_of(double seconds) { EXPECT_NEAR(double(left.size()) / sound_rate, seconds, 0.02); }

    TempDir folder;
};

TEST_F(FifoTest, EachFifoStreamsASineForTenSeconds)
{
    // The second stream uses the other FIFO, DMA channel and timer, and a period that is not a
    // power of two.
    for (const Stream stream : {Stream{0, 1, 0, 1024}, Stream{1, 2, 1, 1254}}) {
        start_over();
        play(stream);
        expect_sine(stream, 0, 10);
    }
}

TEST_F(FifoTest, VerySlowAndVeryFastTimersKeepTheirPitch)
{
    // These are 1024 and 65536 samples a second, or tones of 20.48 and 1310.72 Hz: one holds each
    // sample over many output frames, the other has more than one sample for a frame.
    for (const Stream stream : {Stream{.period = 16384}, Stream{.period = 256}}) {
        SCOPED_TRACE(stream.period);
        start_over();
        play(stream);
        expect_sine(stream, 0, 1.5);
    }
}

TEST_F(FifoTest, StreamIsHeardWhenItsTimerStartsAndRestarts)
{
    const Stream stream;
    run(0.3);
    play(stream);
    expect_sine(stream, 0.3, 0.5);
    EXPECT_EQ(swing(between(left, 0, 0.3)), 0);

    io_write16(REG_TM0CNT_H, 0);
    run(1);
    // Taken from the cycle count, because the runs before end at an event and not exactly on the
    // second.
    const double restarted = double(total_cycles) / CYCLES_PER_SECOND;
    start_timer(stream);
    expect_sine(stream, restarted, restarted + 0.3);
    // The timer stops at about 0.5 s, so by 0.6 s the output must have come to rest. A constant
    // level counts as silence here, since only the swing is measured.
    EXPECT_EQ(swing(between(left, 0.6, restarted)), 0);
}

TEST_F(FifoTest, TimerThatIsRestartedEveryFrameDoesNotClick)
{
    // A frame of 280896 cycles holds exactly 304 samples of 924 cycles. A restart once a frame
    // therefore leaves the samples evenly spaced, and any bend found is the mixer's.
    const Stream stream{.period = CYCLES_PER_FRAME / 304};
    play(stream);
    for (int frame = 0; frame < 40; ++frame) {
        at_frame_end([] {});
        io_write16(REG_TM0CNT_H, 0);
        start_timer(stream);
    }
    expect_sine(stream, 0, 0.6);
}

TEST_F(FifoTest, StreamIsHeardOnATimerThatRanFlatOutBefore)
{
    // A period of 1 gives a reload of 0xFFFF, an overflow every cycle. The pace learnt from that
    // must not spoil the stream that follows on the same timer.
    start_timer({.period = 1});
    system_run_events();
    io_write16(REG_TM0CNT_H, 0);
    const Stream stream;
    play(stream);
    expect_sine(stream, 0, 0.3);
}

TEST_F(FifoTest, StreamIsHeardWhenItMovesToATimerThatIsRunning)
{
    const Stream stream{.timer = 1};
    start_timer({.timer = 0});
    run(0.1);
    io_write16(REG_TM0CNT_H, 0);
    start_timer(stream);
    run(0.2);
    // Timer 1 has been running for 0.2 s with no FIFO on it, so the stream joins it in the middle
    // of its count.
    connect(stream);
    expect_sine(stream, 0.3, 0.6);
}

TEST_F(FifoTest, StreamGoesOnAtOnceAfterAStateLoad)
{
    for (const Stream stream : {Stream{0, 1, 0}, Stream{1, 2, 1}}) {
        start_over();
        play(stream);
        run(0.2);
        save_state();
        // Playing on past the save makes the load a jump back in time, which must leave neither a
        // gap nor a surplus of sound.
        run(0.45);
        load_state();
        run(1);
        // The tone alone could hide sound that piles up or is lost, so the amount is checked as
        // well.
        expect_recording_of(1);
        expect_sine(stream, 0, 1);
    }
}

TEST_F(FifoTest, StateIsHeardInAGameThatHasNotYetSetUpItsSound)
{
    const Stream stream;
    play(stream);
    run(0.5);
    save_state();
    // The new game has not enabled sound or touched the FIFO registers, so all of that has to come
    // from the state.
    start_game();
    load_state();
    expect_sine(stream, 0, 0.3);
}

TEST_F(FifoTest, TimerThatWasStoppedInAStateStartsInStep)
{
    const Stream stream;
    connect(stream);
    run(0.4);
    save_state();
    load_state();
    run(0.1);
    // The timer first runs 0.1 s after the load, so nothing in the state could tell the mixer its
    // pace.
    start_timer(stream);
    expect_sine(stream, 0.1, 0.4);
}

TEST_F(FifoTest, StreamGoesOnAtOnceWhenOutputIsSwitchedBackOn)
{
    const Stream stream;
    play(stream);
    run(0.2);
    forget_recording();
    sound_enable_output(false);
    run(0.45);
    // The game has run for 0.45 s, but nothing may be handed over while output is off.
    expect_recording_of(0);

    sound_enable_output(true);
    run(1);
    expect_recording_of(1);
    // The timers and DMA went on during the silence, so the sine must come back whole and not play
    // out what was missed.
    expect_sine(stream, 0, 1);
}

TEST_F(FifoTest, VolumeRoutingAndResetActOnTheirOwnFifo)
{
    // The sample values 40 and -3 become 10240 and -768 in the output. They differ in size and
    // sign, so a swapped or mixed side is recognised.
    constexpr int A = 40 * 256;
    constexpr int B = -3 * 256;
    constexpr u32 A_LEFT_B_RIGHT =
        make_field(FIFO_A_ROUTING, ROUTE_LEFT) | make_field(FIFO_B_ROUTING, ROUTE_RIGHT);
    constexpr u32 A_RIGHT_B_LEFT =
        make_field(FIFO_A_ROUTING, ROUTE_RIGHT) | make_field(FIFO_B_ROUTING, ROUTE_LEFT);
    const struct {
        u32 control;
        int left, right;
        u32 master = SOUND_MASTER_ENABLE;
    } cases[] = {
        {0, 0, 0},
        {A_LEFT_B_RIGHT | FIFO_A_FULL_VOLUME, A, B / 2},
        {A_RIGHT_B_LEFT | FIFO_B_FULL_VOLUME, B, A / 2},
        {FIFO_A_ROUTING | FIFO_B_ROUTING, (A + B) / 2, (A + B) / 2},
        {A_LEFT_B_RIGHT | FIFO_A_RESET, 0, B / 2},
        {A_LEFT_B_RIGHT | FIFO_B_RESET, A / 2, 0},
        {A_LEFT_B_RIGHT, 0, 0, 0},
    };
    for (const auto& expected : cases) {
        start_game();
        // No DMA is set up. The 32 samples last about 2 ms, yet one level is expected up to 20 ms,
        // so the level has to hold after they are used up.
        for (u32 i = 0; i < FIFO_SIZE; ++i) {
            io_write8(REG_FIFO_A, u8(A / 256));
            io_write8(REG_FIFO_B, u8(B / 256));
        }
        io_write16(REG_SOUNDCNT_X, expected.master);
        io_write16(REG_SOUNDCNT_H, expected.control);
        start_timer({});
        record(0.02);
        // The first millisecond is left out, since the level is still settling then.
        EXPECT_EQ(levels(between(left, 0.001, 0.02)), Samples{s16(expected.left)}) << expected.control;
        EXPECT_EQ(levels(between(right, 0.001, 0.02)), Samples{s16(expected.right)}) << expected.control;
    }
}

// FIFO A at 100 Hz on the left and FIFO B at 5734 Hz on the right play a click once a second, for hours of
// the console's time. Only the timers and the mix run, as the timing loop runs them, so that an hour takes
// seconds. Each click must be heard within 1 ms after its timer's overflow.
class FifoTimekeeping : public FifoTest {
protected:
    // One FIFO with its output side: top_up feeds it samples, hear watches the frames that come
    // out, and lateness compares the two.
    struct Side {
        u32 fifo;
        u32 period; // cycles a sample
        u32 samples_per_click;

        u64 frame = 0; // output frames heard
        s16 loudest = 0;
        u64 loudest_frame = 0;
        std::vector<u64> click_frames{};
        u32 pushed = 0;

        // A click is the loudest frame of a run that is not silent.
        void hear(s16 value)
        {
            // For frames of 0, 50, 120, 60 and 0, the click is recorded at the frame of 120, once
            // the last 0 ends the run. Negative values are passed over.
            if (value > loudest) {
                loudest = value;
                loudest_frame = frame;
            } else if (value == 0 && loudest != 0) {
                click_frames.push_back(loudest_frame);
                loudest = 0;
            }
            ++frame;
        }

        // As DMA would, but with no end to the samples.
        void top_up()
        {
            constexpr s8 CLICK = 127;
            // Keeps 24 of the 32 places filled. A full ring would have equal indices and look
            // empty.
            const DirectSoundFifo& record = sound_fifos[fifo];
            while ((record.write_index - record.read_index) % FIFO_SIZE < FIFO_SIZE - 8)
                fifo_push8(fifo, pushed++ % samples_per_click == 0 ? CLICK : 0);
        }

        // Seconds from the overflow that plays click `n` to the frame in which it is loudest.
        double lateness(u32 n) const
        {
            // The first overflow plays sample 0, so click n waits for n * samples_per_click + 1
            // overflows. For FIFO A, click 1 comes with overflow 101, after 101 * 167744 cycles or
            // 1.0098 s.
            const u64 overflow = (u64(n) * samples_per_click + 1) * period;
            return double(click_frames[n]) / sound_rate - double(overflow) / CYCLES_PER_SECOND;
        }
    };

    void keep_time(double hours)
    {
        constexpr u32 PRESCALE_64 = 1;
        // A 16-bit timer reaches 65536 cycles at most, so FIFO A's 167744 need the prescaler: 2621
        // counts of 64 cycles.
        Side sides[] = {{.fifo = 0, .period = 2621 * 64, .samples_per_click = 100},
                        {.fifo = 1, .period = 2926, .samples_per_click = 5734}};
        test_host.on_sound_block = [&] {
            const s16* block = sound_out_blocks[sound_block_index];
            for (u32 i = 0; i < SOUND_BLOCK_VALUES; i += VALUES_PER_FRAME) {
                // A block holds the two sides in turn, left first, which is how FIFO A and FIFO B
                // are routed below.
                sides[0].hear(block[i]);
                sides[1].hear(block[i + 1]);
            }
        };
        io_write16(REG_SOUNDCNT_H, FIFO_A_FULL_VOLUME | make_field(FIFO_A_ROUTING, ROUTE_LEFT) |
                                       FIFO_B_FULL_VOLUME | make_field(FIFO_B_ROUTING, ROUTE_RIGHT) |
                                       make_field(FIFO_B_TIMER, 1));
        for (Side& side : sides)
            side.top_up();
        io_write16(REG_TM0CNT_L, 0x10000 - sides[0].period / 64);
        io_write16(REG_TM0CNT_L + TIMER_REG_STRIDE, 0x10000 - sides[1].period);
        io_write16(REG_TM0CNT_H + TIMER_REG_STRIDE, TMCNT_ENABLE);
        io_write16(REG_TM0CNT_H, TMCNT_ENABLE | PRESCALE_64);

        // Ten hours are about 604 thousand million cycles, far more than 32 bits hold.
        const u64 end = u64(hours * 3600 * CYCLES_PER_SECOND);
        for (u64 cycles = 0; cycles < end;) {
            u32 since_frame_end = 0;
            while (since_frame_end < CYCLES_PER_FRAME) {
                // Each step goes no further than the next overflow or the end of the frame. Timer
                // 1 overflows 96 times in a frame, three times what a FIFO holds, so the refill
                // has to follow every step.
                const u32 elapsed = timers_next_overflow(CYCLES_PER_FRAME - since_frame_end);
                total_cycles += elapsed;
                timers_advance(elapsed);
                for (Side& side : sides)
                    side.top_up();
                since_frame_end += elapsed;
            }
            sound_update(total_cycles);
            cycles += CYCLES_PER_FRAME;
        }

        for (const Side& side : sides) {
            SCOPED_TRACE(side.fifo);
            // The clicks that have been heard whole by the end.
            const u32 clicks = u32((end - CYCLES_PER_SECOND / 2) / side.period / side.samples_per_click) + 1;
            // lateness indexes click_frames without a check, so a short list must end the test
            // here. Half a second is cut off the end to let the last click finish, and one is
            // added for the click at the start: twenty minutes give 1200.
            ASSERT_GE(side.click_frames.size(), clicks);
            // Both start beyond what the checks allow, so the first click replaces them.
            double earliest = 1, latest = -1;
            for (u32 n = 0; n < clicks; ++n) {
                earliest = std::min(earliest, side.lateness(n));
                latest = std::max(latest, side.lateness(n));
            }
            std::printf("FIFO %c over %.2f hours: %u clicks, %.0f to %.0f us after their overflows\n",
                        'A' + side.fifo, hours, clicks, earliest * 1e6, latest * 1e6);
            // A click before its overflow would be as wrong as one more than 1 ms after it.
            EXPECT_GE(earliest, 0);
            EXPECT_LE(latest, 0.001);
        }
    }
};

TEST_F(FifoTimekeeping, SamplesKeepTimeWithTheirTimerForTwentyMinutes)
{
    keep_time(1.0 / 3);
}

// Too long for every run of the tests: --gtest_also_run_disabled_tests runs it.
TEST_F(FifoTimekeeping, DISABLED_SamplesKeepTimeWithTheirTimerForTenHours)
{
    keep_time(10);
}

TEST_F(FifoTest, RefillIsRequestedWhenHalfIsLeft)
{
    connect({});
    // No timer is enabled, so only the two calls below take samples out. One overflow leaves 17
    // and requests nothing. The next leaves 16, half of 32, and DMA adds 16 bytes at once, which
    // wraps the write index to (18 + 16) % 32 = 2.
    for (int i = 0; i < 18; ++i)
        io_write8(REG_FIFO_A, 1);
    fifo_timer_overflow(0x8000, 761, 0);
    EXPECT_EQ(sound_fifos[0].write_index, 18u);
    fifo_timer_overflow(0x8000, 761, 0);
    EXPECT_EQ(sound_fifos[0].write_index, (18 + 16) % FIFO_SIZE);
}

} // namespace
