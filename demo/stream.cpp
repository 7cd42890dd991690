/*
 * Mixes wind noise and a recorded cry into one half of a double buffer while DMA feeds the other
 * half to the FIFO. The setters only store a strength and a position, which the next mix picks up.
 * The noise and filter state carry over from frame to frame, so the wind runs on without a seam.
 */
#include "demo/stream.h"

#include "demo/art/art.h"
#include "demo/runtime/cartridge.h"
#include "sound/registers.h"

namespace {

constexpr u32 FIFO_CHANNEL = 1;
constexpr u32 SILENT = ~0u;

// DMA plays one half while the other is mixed.
alignas(4) s8 buffer[2][SAMPLES_PER_FRAME];
u32 playing_half = 1;

volatile u32 cry_position = SILENT;
volatile s32 wind_strength;
u32 noise;
s32 wind;

// The wind is white noise through a low-pass filter, which opens as the bird speeds up.
IWRAM_CODE ARM_CODE void mix_frame(s8* out, const s8* cry)
{
    // A strength of 1024 gives an opening of 64: the wind moves a quarter of the way to each noise
    // sample, and a wind of 16384 comes out as 16.
    const s32 opening = wind_strength / 16;
    for (u32 i = 0; i < SAMPLES_PER_FRAME; i++) {
        noise = noise * 1664525 + 1013904223;
        wind += ((s32(noise) >> 16) - wind) * opening >> 8;
        out[i] = (wind * opening >> 16) + (cry ? cry[i] : 0);
    }
}

} // namespace

void stream_start()
{
    io16(REG_SOUNDCNT_H) = io16(REG_SOUNDCNT_H) | FIFO_A_FULL_VOLUME | make_field(FIFO_A_ROUTING, ROUTE_BOTH);
    io16(REG_TM0CNT_L) = 0x10000 - CYCLES_PER_SAMPLE;
    io16(REG_TM0CNT_H) = TMCNT_ENABLE;
}

void stream_next_frame()
{
    playing_half ^= 1;
    // The halves adjoin, so one start at half 0 plays through both and is due every second frame.
    if (playing_half == 0)
        dma_start(FIFO_CHANNEL, buffer, &io32(REG_FIFO_A), 0,
                  DMACNT_ENABLE | DMACNT_FOR_FIFO | DMACNT_REPEAT | DMACNT_WORDS | DMACNT_DEST_FIXED);

    const s8* cry = nullptr;
    if (cry_position < CRY.size()) {
        cry = &CRY[cry_position];
        cry_position = cry_position + SAMPLES_PER_FRAME;
    }
    mix_frame(buffer[playing_half ^ 1], cry);
}

void stream_set_wind(u32 strength)
{
    wind_strength = strength;
}

void stream_play_cry()
{
    cry_position = 0;
}
