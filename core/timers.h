// The four timers. The first two also pace the sound FIFOs.
#pragma once

#include "core/hardware.h"
#include "core/state_fields.h"

constexpr unsigned TIMER_COUNT = 4;

enum TimerStatus : u32 { TIMER_STOPPED, TIMER_RUNNING, TIMER_COUNTING_UP };

constexpr u32 TIMER_FEEDS_FIFO_A = 1;
constexpr u32 TIMER_FEEDS_FIFO_B = 2;

// Save states hold these records as they are.
struct TimerChannel {
    s32 count;  // cycles to the next overflow; when counting up, overflows of the timer below
    u32 reload; // ticks in a period
    u32 prescale_shift;
    u32 stop_stamp; // `total_cycles` when it was last stopped
    s32 fifo_step;  // overflows per output frame, 16.16
    u32 fifo_flags;
    u32 irq_enable;
    TimerStatus status;
};

extern TimerChannel timer_channels[TIMER_COUNT];

constexpr u32 timer_control_register(unsigned index)
{
    return REG_TM0CNT_H + index * TIMER_REG_STRIDE;
}

void timers_reset();

// What the guest last wrote as the reload. It is not in the I/O block, where that offset shows the counter.
u32 timer_reload_value(unsigned index);

void timer_write_reload(unsigned index, u32 value);
void timer_write_control(unsigned index, u32 value);

// Returns the interrupts that fell due.
u32 timers_advance(u32 cycles);

// The cycles to the next overflow that the guest could see, or `limit` if none comes sooner. An overflow that
// only plays a FIFO's sample need not be met on its cycle, unless it leaves the FIFO wanting more.
u32 timers_next_overflow(u32 limit);

void timer_state_fields(StateFields& state);
