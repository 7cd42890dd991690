#include "sound/mixer.h"

#include "core/host.h"
#include "core/memory.h"
#include "core/timing.h"
#include "cpu/guest_state.h"
#include "sound/fifo.h"
#include "sound/noise.h"
#include "sound/output.h"
#include "sound/psg.h"
#include "sound/register_writes.h"
#include "sound/registers.h"
#include "sound/sound.h"

#include <algorithm>

s16 mix_ring[MIX_RING_SIZE];
u32 mix_read_pos;
u32 psg_write_pos;
bool sound_master_enable;
bool sound_dirty;

s16 sound_out_blocks[SOUND_BLOCK_COUNT][SOUND_BLOCK_VALUES];
u32 sound_block_index;
bool sound_output_enabled = true;

namespace {

// The sources mix in 12 bits and the output has 16.
constexpr s32 MIX_MIN = -2048;
constexpr s32 MIX_MAX = 2047;
constexpr s32 OUTPUT_GAIN = 16;

// The ticks carried from one update to the next keep the frames in step with the cycles.
u32 sound_last_cycles;
u32 sound_frame_fraction; // ticks since the last whole frame

// Whole output frames, and the ticks beyond them, that are due at cycle `total`. A ring's worth at the most.
struct FramesDue {
    u32 frames;
    u32 fraction;
};

FramesDue frames_due(u32 total)
{
    constexpr u64 MOST_FRAMES = MIX_RING_SIZE / VALUES_PER_FRAME;
    const u64 ticks = u64(total - sound_last_cycles) * TICKS_PER_CYCLE + sound_frame_fraction;
    const u64 frames = ticks >> TICKS_PER_FRAME_SHIFT;
    if (frames >= MOST_FRAMES)
        return {MOST_FRAMES, 0};
    return {u32(frames), u32(ticks % TICKS_PER_FRAME)};
}

u32 values_waiting()
{
    return (psg_write_pos - mix_read_pos) % MIX_RING_SIZE;
}

// The host may load a state or reopen its device inside a hand-off, so nothing is remembered across one.
void hand_over_full_blocks()
{
    while (values_waiting() >= SOUND_BLOCK_VALUES && !guest_ended) {
        sound_drain(sound_out_blocks[sound_block_index], SOUND_BLOCK_BYTES);
        WriteSoundBuffer();
        sound_block_index = (sound_block_index + 1) % SOUND_BLOCK_COUNT;
    }
}

// Drops all that was mixed, and takes cycle `total` as the start of the ring.
void start_afresh(u32 total)
{
    std::ranges::fill(mix_ring, 0);
    mix_read_pos = 0;
    psg_write_pos = 0;
    sound_last_cycles = total;
    sound_frame_fraction = 0;
    for (u32 number = 0; number < FIFO_COUNT; ++number)
        fifo_restart(number);
}

} // namespace

u32 ring_position_at(u32 total)
{
    return ring_advance(psg_write_pos, frames_due(total).frames * VALUES_PER_FRAME);
}

void sound_drain(s16* block, u32 bytes)
{
    u32 position = mix_read_pos;
    for (u32 i = 0; i < bytes / sizeof(s16); ++i) {
        block[i] = s16(std::clamp<s32>(mix_ring[position], MIX_MIN, MIX_MAX) * OUTPUT_GAIN);
        mix_ring[position] = 0;
        position = ring_advance(position, 1);
    }
    mix_read_pos = position;
}

void sound_update(u32 total)
{
    if (!sound_output_enabled)
        return;

    const auto [frames, fraction] = frames_due(total);
    const u32 status = sound_master_enable ? psg_render(psg_write_pos, frames) : 0;
    io16(REG_SOUNDCNT_X) = (io16(REG_SOUNDCNT_X) & ~SOUND_STATUS) | status;

    sound_last_cycles = total;
    sound_frame_fraction = fraction;
    psg_write_pos = ring_advance(psg_write_pos, frames * VALUES_PER_FRAME);
    hand_over_full_blocks();
}

void sound_resync()
{
    psg_write_pos = ring_advance(mix_read_pos, sound_latency);
}

void sound_reset()
{
    sound_master_enable = false;
    psg_reset();
    std::ranges::fill(sound_fifos, DirectSoundFifo{});
    start_afresh(0);
}

void sound_init()
{
    build_noise_tables();
    sound_reset();
}

void sound_state_loaded()
{
    for (PsgChannel& channel : psg_channels)
        channel.pattern = duty_patterns[DUTY_HALF];
    restore_mixing_controls();
    start_afresh(total_cycles);
    sound_dirty = true;
}

void sound_enable_output(bool enabled)
{
    if (enabled && !sound_output_enabled)
        start_afresh(total_cycles);
    sound_output_enabled = enabled;
}
