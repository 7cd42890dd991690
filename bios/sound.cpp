// The sound calls. The BIOS's own mixer and music player are not here: their calls just return.
#include "bios/abi.h"
#include "bios/console.h"
#include "bios/tables.h"
#include "sound/registers.h"

using Routine = void (*)();

// In vectors.S.
extern "C" void do_nothing();

namespace {

constexpr u32 KEYS_PER_OCTAVE = 12;
constexpr u32 REFERENCE_OCTAVE = 180 / KEYS_PER_OCTAVE;
constexpr u32 FINE_TUNING_BITS = 8;
constexpr u32 RATIO_FRACTION_BITS = 30;

constexpr auto SEMITONE_RATIOS = tabulate<u32, KEYS_PER_OCTAVE + 1>(
    [](u32 key) { return __builtin_exp2(double(key) / KEYS_PER_OCTAVE) * (1 << RATIO_FRACTION_BITS); });

// Only channels 1 and 2 can feed a FIFO.
void switch_fifo_dma(u32 enable)
{
    for (u32 channel = 1; channel <= 2; channel++) {
        volatile u16& control = io16(REG_DMA0CNT_H + channel * DMA_REG_STRIDE);
        if ((control & DMACNT_START) == DMACNT_FOR_FIFO)
            control = (control & ~DMACNT_ENABLE) | enable;
    }
}

} // namespace

// The console slides to the new level, to spare its speaker a click. Here the level is not heard.
extern "C" void sound_bias(u32 raised)
{
    io16(REG_SOUNDBIAS) = (io16(REG_SOUNDBIAS) & ~SOUNDBIAS_LEVEL) | (raised ? SOUNDBIAS_MIDDLE : 0);
}

extern "C" u32 midi_key_to_frequency(const WaveData* wave, u32 key, u32 fine)
{
    const u32 octave = u8(key) / KEYS_PER_OCTAVE;
    const u32 semitone = u8(key) % KEYS_PER_OCTAVE;
    const u32 ratio = interpolate<FINE_TUNING_BITS>(SEMITONE_RATIOS, semitone << FINE_TUNING_BITS | u8(fine));
    return u64(wave->frequency) * ratio >> (RATIO_FRACTION_BITS + REFERENCE_OCTAVE - octave);
}

extern "C" void sound_vsync_off()
{
    switch_fifo_dma(0);
}

extern "C" void sound_vsync_on()
{
    switch_fifo_dma(DMACNT_ENABLE);
}

// Games call through this list, so every entry must lead somewhere.
extern "C" void sound_get_jump_list(volatile Routine* list)
{
    for (u32 i = 0; i < SOUND_JUMP_LIST_LENGTH; i++)
        list[i] = do_nothing;
}
