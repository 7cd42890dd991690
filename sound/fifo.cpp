#include "sound/fifo.h"

#include "core/dma.h"
#include "core/timing.h"
#include "sound/mixer.h"
#include "sound/output.h"
#include "sound/registers.h"

#include <algorithm>

DirectSoundFifo sound_fifos[FIFO_COUNT];

namespace {

constexpr u32 REFILL_LEVEL = FIFO_SIZE / 2;
constexpr u32 FIFO_DMA_CHANNELS[] = {1, 2};
constexpr s32 FULL_VOLUME_GAIN = 16;
constexpr s32 HALF_VOLUME_GAIN = 8;

// Mixes the frames of one timer period, on the straight line from `current` to `next`. A timer that is
// faster than the output has periods without a frame.
void mix_period(DirectSoundFifo& fifo, u32 step, s32 current, s32 next)
{
    const u32 routing = sound_master_enable ? fifo.routing : ROUTE_NONE;
    const s32 left_mask = routing & ROUTE_LEFT ? ~0 : 0;
    const s32 right_mask = routing & ROUTE_RIGHT ? ~0 : 0;

    u32 position = fifo.ring_pos;
    u32 fraction = fifo.fraction;
    for (; fraction < FIXED_ONE; fraction += step) {
        const s32 value = current + ((next - current) * s32(fraction) >> FIXED_SHIFT);
        position = mix_frame(position, value & left_mask, value & right_mask);
    }
    fifo.ring_pos = position;
    fifo.fraction = fraction - FIXED_ONE;
}

// Puts the FIFO its margin ahead of the present. One that is off by less than that stays where it is: some
// games restart their timer every frame, and the least jump would click.
void fall_in_step(DirectSoundFifo& fifo)
{
    const u32 present = ring_position_at(total_cycles);
    const u32 lead = (fifo.ring_pos - present) % MIX_RING_SIZE;
    if (lead == 0 || lead > 2 * sound_latency)
        fifo.ring_pos = ring_advance(present, sound_latency);
    fifo.fraction %= FIXED_ONE;
    fifo.in_step = true;
}

void request_refill(u32 number)
{
    for (const u32 channel : FIFO_DMA_CHANNELS) {
        if (dma_channels[channel].fifo_select == number)
            dma_run_channel(dma_channels[channel]);
    }
}

} // namespace

void fifo_push8(u32 number, u8 value)
{
    DirectSoundFifo& fifo = sound_fifos[number];
    fifo.samples[fifo.write_index] = s8(value);
    fifo.write_index = (fifo.write_index + 1) % FIFO_SIZE;
}

void fifo_push16(u32 number, u16 value)
{
    fifo_push8(number, u8(value));
    fifo_push8(number, u8(value >> 8));
}

void fifo_push32(u32 number, u32 value)
{
    fifo_push16(number, u16(value));
    fifo_push16(number, u16(value >> 16));
}

void fifo_clear(u32 number)
{
    std::ranges::fill(sound_fifos[number].samples, 0);
}

void fifo_restart(u32 number)
{
    DirectSoundFifo& fifo = sound_fifos[number];
    fifo_clear(number);
    fifo.read_index = 0;
    fifo.write_index = 0;
    fifo.fraction = 0;
    fifo.ring_pos = 0;
    fifo_catch_up(number);
}

// The FIFO takes its place at its next overflow. From there each period is mixed as it begins, so the drain
// never gets ahead of it, however long a period is.
void fifo_catch_up(u32 number)
{
    sound_fifos[number].in_step = false;
}

void fifo_timer_overflow(u32 step, u32 number)
{
    if (!sound_output_enabled)
        return;

    DirectSoundFifo& fifo = sound_fifos[number];
    if (!fifo.in_step) [[unlikely]]
        fall_in_step(fifo);

    const s32 gain = fifo.full_volume ? FULL_VOLUME_GAIN : HALF_VOLUME_GAIN;
    const s32 current = fifo.samples[fifo.read_index] * gain;
    fifo.read_index = (fifo.read_index + 1) % FIFO_SIZE;
    mix_period(fifo, step, current, fifo.samples[fifo.read_index] * gain);

    if ((fifo.write_index - fifo.read_index) % FIFO_SIZE <= REFILL_LEVEL)
        request_refill(number);
}
