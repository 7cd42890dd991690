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

// Values from `position` on that the drain has yet to reach, free to take a FIFO's frames.
u32 room_from(u32 position)
{
    return (mix_read_pos - position - 1) % MIX_RING_SIZE;
}

// Mixes the frames of one timer period, on the straight line from `current` to `next`. The frames come where
// the period's cycles fall, so the samples keep time with the timer for good. A timer that is faster than the
// output has periods without a frame; one too slow for the ring is heard only for as much as the ring holds.
void mix_period(DirectSoundFifo& fifo, u32 step, u64 period, s32 current, s32 next)
{
    const u64 length = period * TICKS_PER_CYCLE;
    const u64 frames =
        fifo.fraction < length ? ((length - fifo.fraction - 1) >> TICKS_PER_FRAME_SHIFT) + 1 : 0;

    const u32 routing = sound_master_enable ? fifo.routing : ROUTE_NONE;
    const s32 left_mask = routing & ROUTE_LEFT ? ~0 : 0;
    const s32 right_mask = routing & ROUTE_RIGHT ? ~0 : 0;

    // How far along the line each frame lies, in 16.16. A step rounded down falls short of `next`; only one
    // raised to 1 for a timer of seconds, or one from an older save state, could overshoot it.
    u32 weight = std::min<u64>(u64(fifo.fraction) * step >> TICKS_PER_FRAME_SHIFT, FIXED_ONE - 1);
    const u32 heard = std::min<u64>(frames, room_from(fifo.ring_pos) / VALUES_PER_FRAME);
    u32 position = fifo.ring_pos;
    for (u32 frame = 0; frame < heard; ++frame) {
        const s32 value = current + ((next - current) * s32(weight) >> FIXED_SHIFT);
        position = mix_frame(position, value & left_mask, value & right_mask);
        weight = std::min(weight + step, FIXED_ONE - 1);
    }
    fifo.ring_pos = ring_advance(fifo.ring_pos, u32(frames * VALUES_PER_FRAME % MIX_RING_SIZE));
    fifo.fraction = u32(fifo.fraction + frames * TICKS_PER_FRAME - length);
}

// Puts the FIFO its margin ahead of the present. One that is off by less than that stays where it is: some
// games restart their timer every frame, and the least jump would click.
void fall_in_step(DirectSoundFifo& fifo)
{
    const u32 present = ring_position_at(total_cycles);
    const u32 lead = (fifo.ring_pos - present) % MIX_RING_SIZE;
    if (lead == 0 || lead > 2 * sound_latency)
        fifo.ring_pos = ring_advance(present, sound_latency);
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

u32 fifo_quiet_overflows(u32 number)
{
    const DirectSoundFifo& fifo = sound_fifos[number];
    const u32 level = (fifo.write_index - fifo.read_index) % FIFO_SIZE;
    // The overflow that puts the FIFO in step takes the time at which it is counted.
    if (!sound_output_enabled || !fifo.in_step || level <= REFILL_LEVEL)
        return 0;
    return level - REFILL_LEVEL - 1;
}

void fifo_timer_overflow(u32 step, u64 period, u32 number)
{
    if (!sound_output_enabled)
        return;

    DirectSoundFifo& fifo = sound_fifos[number];
    if (!fifo.in_step) [[unlikely]]
        fall_in_step(fifo);

    const s32 gain = fifo.full_volume ? FULL_VOLUME_GAIN : HALF_VOLUME_GAIN;
    const s32 current = fifo.samples[fifo.read_index] * gain;
    fifo.read_index = (fifo.read_index + 1) % FIFO_SIZE;
    mix_period(fifo, step, period, current, fifo.samples[fifo.read_index] * gain);

    if ((fifo.write_index - fifo.read_index) % FIFO_SIZE <= REFILL_LEVEL)
        request_refill(number);
}
