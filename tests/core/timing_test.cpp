/*
 * Checks when events come, to the cycle, by letting system_run_events carry time from one event to
 * the next with no guest code in between. The fixture notes the cycle of each interrupt request,
 * and the tests compare these with regular series or counts. Others read counters, display status
 * and FIFO steps, or halt the guest and see what ends its sleep. total_cycles is global and begins
 * again at zero with start, so tables of cases that expect absolute cycles call start for each
 * case.
 */
#include "tests/core/machine.h"

#include "core/timers.h"
#include "sound/registers.h"

#include <map>

namespace {

constexpr u32 LINE_CYCLES = 1232;
// A frame is 228 lines of 1232 cycles; within a line HBlank begins at 960 and leaves 272.
constexpr u32 FRAME_CYCLES = 280896;

class Timing : public Machine {
protected:
    // Runs to the given cycle, noting when each interrupt was requested.
    void run_until(u32 cycle)
    {
        // Time moves by whole events, so the loop can end past the cycle unless an event falls on
        // it.
        while (total_cycles < cycle) {
            system_run_events();
            const u32 requested = bus_read16(IO + REG_IF);
            for (u32 source = 1; source <= requested; source <<= 1) {
                if (requested & source)
                    times[source].push_back(total_cycles);
            }
            // Writing the bits back clears them, so the next request of the same source is noted
            // anew.
            bus_write16(IO + REG_IF, requested);
        }
    }

    std::map<u32, std::vector<u32>> times;
};

std::vector<u32> series(u32 first, u32 step, u32 last)
{
    std::vector<u32> values;
    for (u32 value = first; value <= last; value += step)
        values.push_back(value);
    return values;
}

u32 counter(unsigned timer)
{
    return bus_read16(IO + REG_TM0CNT_L + timer * TIMER_REG_STRIDE);
}

TEST_F(Timing, FramesComeWithTheirInterruptsOnTheCycle)
{
    constexpr u32 END = 2 * FRAME_CYCLES;
    std::vector<u32> frame_times;
    test_host.on_frame = [&](const u16*) { frame_times.push_back(total_cycles); };
    bus_write16(IO + REG_DISPSTAT,
                100 << 8 | DISPSTAT_VBLANK_IRQ | DISPSTAT_HBLANK_IRQ | DISPSTAT_VCOUNT_IRQ);
    start_timer(2, 0x10000 - 777, TMCNT_IRQ);
    run_until(END);

    EXPECT_EQ(frame_times, series(FRAME_CYCLES, FRAME_CYCLES, END));
    EXPECT_EQ(times[IRQ_VBLANK], series(160 * LINE_CYCLES, FRAME_CYCLES, END));
    // HBlank comes in the lines below the screen as well, so two frames give 2 * 228 = 456
    // requests.
    EXPECT_EQ(times[IRQ_HBLANK], series(960, LINE_CYCLES, END));
    EXPECT_EQ(times[IRQ_VCOUNT], series(100 * LINE_CYCLES, FRAME_CYCLES, END));
    EXPECT_EQ(times[IRQ_TIMER0 << 2], series(777, 777, END));
}

TEST_F(Timing, DisplayStatusFollowsTheBeam)
{
    bus_write16(IO + REG_DISPSTAT, 227 << 8);
    while (total_cycles <= FRAME_CYCLES) {
        // The returned budget is the time to the next event: 272 cycles from HBlank to the end of
        // the line, and 960 from there to the next HBlank.
        const u32 budget = system_run_events();
        const u32 line = total_cycles % FRAME_CYCLES / LINE_CYCLES;
        const bool hblank = total_cycles % LINE_CYCLES >= 960;
        ASSERT_EQ(bus_read16(IO + REG_VCOUNT), line);
        ASSERT_EQ(bus_read8(IO + REG_DISPSTAT), (line >= 160) + 2u * hblank + 4 * (line == 227));
        ASSERT_EQ(budget, hblank ? 272u : 960u);
    }
    EXPECT_EQ(bus_read16(IO + REG_IF), 0u);
}

TEST_F(Timing, TimersPrescaleAndCascade)
{
    start_timer(0, 0x10000 - 3, TMCNT_IRQ | 1);
    start_timer(1, 0x10000 - 5, TMCNT_IRQ | TMCNT_COUNT_UP);
    start_timer(2, 0x10000 - 2, TMCNT_IRQ | 2);
    start_timer(3, 0x1000, 3);
    run_until(10 * LINE_CYCLES);

    EXPECT_EQ(times[IRQ_TIMER0], series(3 * 64, 3 * 64, total_cycles));
    EXPECT_EQ(times[IRQ_TIMER0 << 1], series(15 * 64, 15 * 64, total_cycles));
    EXPECT_EQ(times[IRQ_TIMER0 << 2], series(2 * 256, 2 * 256, total_cycles));
    // After 12,320 cycles timer 0 has overflowed 64 times; 64 % 5 is 4, so timer 1 stands at
    // 0xFFFB + 4 = 0xFFFF.
    EXPECT_EQ(counter(1), 0x10000 - 5 + total_cycles / (3 * 64) % 5);
    EXPECT_EQ(counter(3), 0x1000 + (total_cycles + 1023) / 1024);
}

TEST_F(Timing, CountingUpTimersCountEveryOverflowBelowWhateverTheirPrescale)
{
    constexpr u32 UP = TMCNT_IRQ | TMCNT_COUNT_UP;
    constexpr u32 RUN = TMCNT_IRQ;
    const struct {
        u32 reloads[TIMER_COUNT];
        u32 controls[TIMER_COUNT]; // 0: not started
        u32 cycles;
        size_t overflows[TIMER_COUNT];
    } cases[] = {
        // 60 frames are 16,853,760 cycles: 257 periods of 65,536; every fourth of them overflows timer 1.
        {{0, 0xFFFC, 0xFFFF}, {RUN, UP | 1, UP}, 60 * FRAME_CYCLES, {257, 64, 64}},
        // 600 periods of 256 cycles, then halved, divided by 3, and passed on as they come.
        {{0xFF00, 0xFFFE, 0xFFFD, 0xFFFF}, {RUN, UP | 3, UP | 2, UP | 1}, 600 * 256, {600, 300, 100, 100}},
        // A period of one cycle at the bottom of a chain of four.
        {{0xFFFF, 0xFFFF, 0xFFFE, 0xFFFD}, {RUN, UP, UP, UP}, 3000, {3000, 3000, 1500, 500}},
        // Timer 0 has nothing below it to count, so it runs on its prescaler: 4 × 64 cycles.
        {{0xFFFC, 0xFFFF}, {UP | 1, UP | 2}, 600 * 256, {600, 600}},
        // 2 × 1024 cycles, 16 × 256 cycles, and every second overflow of the latter.
        {{0xFFFE, 0xFFF0, 0xFFFE}, {RUN | 3, RUN | 2, UP | 3}, 200 * 2048, {200, 100, 50}},
    };
    for (const auto& test : cases) {
        start();
        times.clear();
        // The order is from the top down, so a counting timer is already running when the one
        // below it starts.
        for (unsigned timer = TIMER_COUNT; timer-- > 0;) {
            if (test.controls[timer])
                start_timer(timer, test.reloads[timer], test.controls[timer]);
        }
        run_until(test.cycles);
        ASSERT_EQ(total_cycles, test.cycles);
        for (unsigned timer = 0; timer < TIMER_COUNT; ++timer)
            EXPECT_EQ(times[IRQ_TIMER0 << timer].size(), test.overflows[timer]) << "timer " << timer;
    }
}

TEST_F(Timing, ARunningTimerKeepsItsSettingsUntilItIsStopped)
{
    start_timer(2, 0);
    // The prescale of 1024 does not take hold because the timer already runs: after 960 cycles it
    // shows 960, one tick for each.
    start_timer(2, 0, 3);
    run_until(960);
    EXPECT_EQ(counter(2), 960u);

    const u32 timer = IO + REG_TM0CNT_L + 2 * TIMER_REG_STRIDE;
    // Clearing the enable bit freezes the counter at 960 while the reload is written byte by byte.
    // Only the new start loads 0xFFF0, which leaves 16 cycles to the overflow.
    bus_write8(timer + 2, 0);
    bus_write8(timer, 0xF0);
    bus_write8(timer + 1, 0xFF);
    run_until(LINE_CYCLES);
    EXPECT_EQ(counter(2), 960u);

    bus_write8(timer + 2, TMCNT_ENABLE);
    EXPECT_EQ(counter(2), 0xFFF0u);
    EXPECT_EQ(system_run_events(), 16u);
}

TEST_F(Timing, TheFirstTwoTimersKnowTheirRateInOutputFrames)
{
    start_timer(1, 0x10000 - 1024);
    // The step is the number of overflows in one output frame, in 16.16 fixed point: 2^24 / 1024 =
    // 16384 a second, times 65536, over 44100 gives 24,347.
    EXPECT_EQ(timer_channels[1].fifo_step, s32(65536LL * 16384 / 44100));
    // A running timer's new reload shows in the step at once, here for a period of one cycle: 2^40
    // / 44100.
    bus_write16(IO + REG_TM0CNT_L + TIMER_REG_STRIDE, 0xFFFF);
    EXPECT_EQ(timer_channels[1].fifo_step, 24932236);

    // 2^40 / (period × 44100), rounded down, also where that product no longer fits 32 bits.
    const struct {
        u32 reload, prescale;
        s32 step;
    } slow[] = {
        {0, 0, 380},              // 2^40 / 2^16 / 44100 = 380.4
        {0, 1, 5},                // 2^40 / 2^22 / 44100 = 5.9
        {0x10000 - 2621, 1, 148}, // 100 Hz: 2^40 / 167,744 / 44100 = 148.6
        {0, 2, 1},                // 2^40 / 2^24 / 44100 = 1.49
        {0, 3, 1},                // 0.37, and a step is never 0
    };
    for (const auto [reload, prescale, step] : slow) {
        start();
        start_timer(0, reload, prescale);
        EXPECT_EQ(timer_channels[0].fifo_step, step) << reload << ' ' << prescale;
    }

    // Counting up, timer 1 overflows every 3 × 1024 cycles.
    start();
    // Timer 1 starts first, so starting timer 0 must also work out the step of the timer above it.
    start_timer(1, 0x10000 - 3, TMCNT_COUNT_UP);
    start_timer(0, 0x10000 - 1024);
    EXPECT_EQ(timer_channels[1].fifo_step, s32(65536LL * 16384 / 3 / 44100));
}

// The machine stops at an overflow of a FIFO's timer only where the guest could tell: where the FIFO asks for
// more, where the timer raises an interrupt, or where a timer above counts it.
TEST_F(Timing, AFifoTimerStopsTheMachineWhereItsOverflowsCanBeSeen)
{
    constexpr u32 PERIOD = 100;
    // The first overflow puts the FIFO in step with the clock, and the eighth leaves 16 and asks for a
    // refill.
    constexpr u32 SAMPLES = 24;
    const struct {
        u32 control;
        u32 above;
        std::vector<u32> stops;
    } CASES[] = {
        {0, 0, {PERIOD, 800}},
        {TMCNT_IRQ, 0, series(PERIOD, PERIOD, 800)},
        {0, TMCNT_COUNT_UP, series(PERIOD, PERIOD, 800)},
    };
    for (const auto& [control, above, stops] : CASES) {
        start();
        // FIFO B goes to timer 1, which leaves timer 0 to serve FIFO A alone.
        bus_write16(IO + REG_SOUNDCNT_H, FIFO_B_TIMER);
        for (u32 sample = 0; sample < SAMPLES; ++sample)
            bus_write8(IO + REG_FIFO_A, sample);
        // With a reload of 0 this timer needs 65,536 counts to overflow, so it adds no stops of
        // its own.
        if (above)
            start_timer(1, 0, above);
        start_timer(0, 0x10000 - PERIOD, control);
        std::vector<u32> seen;
        // These 800 cycles end before the first HBlank at 960, so no display event mixes with the
        // timer's stops.
        while (total_cycles < 800) {
            system_run_events();
            seen.push_back(total_cycles);
        }
        EXPECT_EQ(seen, stops) << control << ' ' << above;
    }
}

TEST_F(Timing, AHaltEndsAtAnEnabledRequestWhetherOrNotItCanBeTaken)
{
    const struct {
        u32 ime, cpsr, pc_after;
    } cases[] = {{1, 0x1F, VECTOR_IRQ}, {0, 0x1F, ROM}, {1, 0x9F, ROM}};
    for (const auto [ime, cpsr, pc_after] : cases) {
        start();
        // HBlank requests are not in IE and must not end the halt; VBlank does, at 160 * 1232 =
        // 197,120 cycles. PC goes to the vector only with the master enable on and the CPSR
        // disable bit 0x80 clear.
        bus_write16(IO + REG_DISPSTAT, DISPSTAT_VBLANK_IRQ | DISPSTAT_HBLANK_IRQ);
        bus_write16(IO + REG_IE, IRQ_VBLANK);
        bus_write16(IO + REG_IME, ime);
        guest_slot(SLOT_CPSR) = cpsr;
        bus_write8(IO + REG_HALTCNT, 0);
        system_run_events();

        EXPECT_EQ(total_cycles, 160 * LINE_CYCLES);
        EXPECT_EQ(guest_slot(SLOT_HALT_STATE), CPU_RUNNING);
        EXPECT_EQ(guest_slot(SLOT_PC), pc_after);
    }
}

TEST_F(Timing, ARequestThatWasAlreadyWaitingEndsAHaltAndIsTaken)
{
    // The request is raised before its source is enabled, and the halt still ends at the first
    // event, 960 cycles in.
    request_interrupt(IRQ_KEYPAD);
    enable_interrupts(IRQ_KEYPAD);
    bus_write8(IO + REG_HALTCNT, 0);
    system_run_events();
    EXPECT_EQ(total_cycles, 960u);
    EXPECT_EQ(guest_slot(SLOT_PC), VECTOR_IRQ);
}

TEST_F(Timing, TheHostCanEndAGuestThatWouldSleepForEver)
{
    test_host.on_frame = [](const u16*) {
        // No interrupt is enabled, so it takes guest_end to stop the call below, here at the third
        // frame.
        if (test_host.frames == 3)
            guest_end();
    };
    bus_write8(IO + REG_HALTCNT, 0);
    system_run_events();
    EXPECT_EQ(total_cycles, 3 * FRAME_CYCLES);
    EXPECT_TRUE(guest_slot(SLOT_PC_CHANGED));

    start();
    // This drops the frame hook set above and zeroes the counters, which the check of sound_blocks
    // relies on.
    test_host = {};
    int frames_at_end = 0;
    test_host.on_sound_block = [&] {
        frames_at_end = test_host.frames;
        guest_end();
    };
    bus_write8(IO + REG_HALTCNT, 0);
    system_run_events();
    EXPECT_EQ(test_host.sound_blocks, 1);
    // Ending the guest in the audio hand-off also keeps any further frame from being shown.
    EXPECT_EQ(test_host.frames, frames_at_end);
}

TEST_F(Timing, FrameSkipShowsOneFrameInSoMany)
{
    for (const auto& [setting, shown] : {std::pair{0, 6}, {1, 6}, {3, 2}}) {
        test_host = {};
        test_host.frame_skip = setting;
        // The clock runs on from one setting to the next, so the target is relative. Settings 0
        // and 1 both show all six frames, and 3 shows 6 / 3 = 2.
        run_until(total_cycles + 6 * FRAME_CYCLES);
        EXPECT_EQ(test_host.frames, shown) << setting;
    }
}

} // namespace
