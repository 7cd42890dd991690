#include "core/timers.h"

#include "core/memory.h"
#include "core/overload.h"
#include "core/timing.h"
#include "sound/sound.h"

#include <algorithm>

TimerChannel timer_channels[TIMER_COUNT];

namespace {

constexpr u32 COUNTER_RANGE = 0x10000;
constexpr u32 timer_prescale_shifts[] = {0, 6, 8, 10};

constexpr unsigned FIFO_TIMER_COUNT = 2;

aliased_u16& counter_register(unsigned index)
{
    return io16(REG_TM0CNT_L + index * TIMER_REG_STRIDE);
}

u32 period_of(const TimerChannel& timer)
{
    return timer.reload << timer.prescale_shift;
}

// The cycles from one overflow of a FIFO's timer to its next. Timer 1 counting up multiplies timer 0's.
u64 fifo_period_of(const TimerChannel& timer, const TimerChannel& below)
{
    if (timer.status == TIMER_COUNTING_UP)
        return u64(timer.reload) * period_of(below);
    return period_of(timer);
}

u64 fifo_period_of(unsigned index)
{
    return fifo_period_of(timer_channels[index], timer_channels[index > 0 ? index - 1 : 0]);
}

// Samples per output frame, in 16.16 fixed point: rounded down, but never to 0.
s32 fifo_step_of(u64 period)
{
    const u64 step = (u64(CYCLES_PER_SECOND) << 16) / (period * sound_rate);
    return s32(std::max<u64>(step, 1));
}

// Timer 1 counting up also takes its pace from timer 0.
void update_fifo_steps()
{
    for (unsigned index = 0; index < FIFO_TIMER_COUNT; ++index)
        timer_channels[index].fifo_step = fifo_step_of(fifo_period_of(index));
}

// A count that has fallen behind may go on falling, so it wraps.
void add_to_count(TimerChannel& timer, u32 amount)
{
    timer.count = s32(u32(timer.count) + amount);
}

void start(unsigned index, u32 control)
{
    TimerChannel& timer = timer_channels[index];
    // Timer 0 has no timer below it, so the console ignores the bit there. A counting-up timer counts every
    // overflow of the one below: its prescaler bits do nothing.
    const bool counts_up = index > 0 && control & TMCNT_COUNT_UP;
    timer.prescale_shift = counts_up ? 0 : timer_prescale_shifts[get_field(control, TMCNT_PRESCALE)];
    timer.status = counts_up ? TIMER_COUNTING_UP : TIMER_RUNNING;
    timer.irq_enable = get_field(control, TMCNT_IRQ);
    timer.count = period_of(timer);
    counter_register(index) = timer_reload_value(index);
    if (const u32 next = timers_next_overflow(cycles_to_event); next < cycles_to_event) {
        // The guest still runs for the whole of the budget that it was given.
        work_owed += cycles_to_event - next;
        cycles_to_event = next;
    }

    if (index >= FIFO_TIMER_COUNT)
        return;
    update_fifo_steps();
    for (u32 fifo = 0; fifo < FIFO_COUNT; ++fifo) {
        if (bit(timer.fifo_flags, fifo))
            fifo_catch_up(fifo);
    }
}

// Returns the interrupt that it raises, if any.
u32 overflow(unsigned index)
{
    TimerChannel& timer = timer_channels[index];
    const u32 interrupt = timer.irq_enable ? IRQ_TIMER0 << index : 0;

    const unsigned above = index + 1;
    if (above < TIMER_COUNT && timer_channels[above].status == TIMER_COUNTING_UP) {
        add_to_count(timer_channels[above], -1);
        counter_register(above) = -u32(timer_channels[above].count);
    }
    if (index < FIFO_TIMER_COUNT && timer.fifo_flags) {
        const u64 period = fifo_period_of(index);
        for (u32 fifo = 0; fifo < FIFO_COUNT; ++fifo) {
            if (bit(timer.fifo_flags, fifo))
                fifo_timer_overflow(timer.fifo_step, period, fifo);
        }
    }
    add_to_count(timer, period_of(timer));
    return interrupt;
}

// Every overflow that has fallen due is counted, so a count is never far behind. With a step too small for
// its period, the line between two samples would overshoot the second.
bool is_valid(const TimerChannel& timer, const TimerChannel& below, unsigned index)
{
    const bool counts = timer.status != TIMER_STOPPED;
    const bool paces_fifos = index < FIFO_TIMER_COUNT && counts;
    return timer.status <= TIMER_COUNTING_UP && timer.reload >= 1 && timer.reload <= COUNTER_RANGE &&
           std::ranges::count(timer_prescale_shifts, timer.prescale_shift) &&
           (!counts || timer.count > -s32(CYCLES_PER_FRAME)) &&
           (!paces_fifos || timer.fifo_step >= fifo_step_of(fifo_period_of(timer, below)));
}

// The overflows after the next one at which the machine need not stop, because all that they do is play
// samples from a FIFO that stays above its refill level. They are counted when it next stops.
u32 unseen_overflows(unsigned index)
{
    const TimerChannel& timer = timer_channels[index];
    const unsigned above = index + 1;
    if (index >= FIFO_TIMER_COUNT || !timer.fifo_flags || timer.irq_enable ||
        timer_channels[above].status == TIMER_COUNTING_UP)
        return 0;
    u32 unseen = COUNTER_RANGE;
    for (u32 fifo = 0; fifo < FIFO_COUNT; ++fifo) {
        if (bit(timer.fifo_flags, fifo))
            unseen = std::min(unseen, fifo_quiet_overflows(fifo));
    }
    return unseen;
}

} // namespace

void timers_reset()
{
    for (TimerChannel& timer : timer_channels) {
        timer.status = TIMER_STOPPED;
        timer.reload = COUNTER_RANGE;
        timer.stop_stamp = 0;
    }
    timer_channels[0].fifo_flags = TIMER_FEEDS_FIFO_A | TIMER_FEEDS_FIFO_B;
    timer_channels[1].fifo_flags = 0;
}

u32 timer_reload_value(unsigned index)
{
    return COUNTER_RANGE - timer_channels[index].reload;
}

void timer_write_reload(unsigned index, u32 value)
{
    TimerChannel& timer = timer_channels[index];
    timer.reload = COUNTER_RANGE - value;
    if (index < FIFO_TIMER_COUNT)
        update_fifo_steps();
}

void timer_write_control(unsigned index, u32 value)
{
    TimerChannel& timer = timer_channels[index];
    const bool enable = value & TMCNT_ENABLE;
    if (enable && timer.status == TIMER_STOPPED) {
        start(index, value);
    } else if (!enable && timer.status != TIMER_STOPPED) {
        timer.status = TIMER_STOPPED;
        timer.stop_stamp = total_cycles;
    }
    io16(timer_control_register(index)) = value;
}

u32 timers_advance(u32 cycles)
{
    u32 interrupts = 0;
#pragma GCC unroll 4
    for (unsigned index = 0; index < TIMER_COUNT; ++index) {
        TimerChannel& timer = timer_channels[index];
        if (timer.status == TIMER_STOPPED)
            continue;
        if (timer.status == TIMER_RUNNING) {
            add_to_count(timer, -cycles);
            counter_register(index) = -u32(timer.count >> timer.prescale_shift);
        }
        while (timer.count <= 0)
            interrupts |= overflow(index);
    }
    return interrupts;
}

u32 timers_next_overflow(u32 limit)
{
#pragma GCC unroll 4
    for (unsigned index = 0; index < TIMER_COUNT; ++index) {
        const TimerChannel& timer = timer_channels[index];
        if (timer.status == TIMER_RUNNING && timer.count > 0)
            limit = std::min<u64>(limit, timer.count + u64(unseen_overflows(index)) * period_of(timer));
    }
    return limit;
}

void timer_state_fields(StateFields& state)
{
    TimerChannel timers[TIMER_COUNT];
    for (unsigned index = 0; index < TIMER_COUNT; ++index) {
        timers[index] = state.field(timer_channels[index]);
        // The check of a FIFO's pace may rest on the timer below, which has been found sound.
        state.require(state.is_valid() && is_valid(timers[index], timers[index > 0 ? index - 1 : 0], index));
    }
}
