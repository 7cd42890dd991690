// What the sound unit gives its host: blocks of 16-bit stereo at `sound_rate`, left sample first.
#pragma once

#include "core/types.h"
#include "sound/sound.h"

constexpr u32 SOUND_BLOCK_COUNT = 8;
constexpr u32 SOUND_BLOCK_FRAMES = 738;
constexpr u32 SOUND_BLOCK_VALUES = 2 * SOUND_BLOCK_FRAMES;
constexpr u32 SOUND_BLOCK_BYTES = SOUND_BLOCK_VALUES * sizeof(s16);

// A block is filled again eight hand-offs later without asking, so the audio device plays from a copy.
extern s16 sound_out_blocks[SOUND_BLOCK_COUNT][SOUND_BLOCK_VALUES];

// The block to be filled and handed over next. The host may set it back to 0, also inside a hand-off.
extern u32 sound_block_index;

// While this is false the unit stands still and hands nothing over. Change it with `sound_enable_output`.
extern bool sound_output_enabled;

// Switched back on, the unit starts afresh from the present cycle.
void sound_enable_output(bool enabled);
