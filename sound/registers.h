// The fields of the sound registers. Names only, so guest code includes it too.
#pragma once

#include "core/types.h"

// SOUND1CNT_L
constexpr u32 SWEEP_SHIFT = 0x0007;
constexpr u32 SWEEP_DOWN = 0x0008;
constexpr u32 SWEEP_TIME = 0x0070;    // in 1/128 s
constexpr u32 SWEEP_OFF = SWEEP_DOWN; // the whole register, as games write it

// SOUND1CNT_H, SOUND2CNT_L and SOUND4CNT_L
constexpr u32 TONE_LENGTH = 0x003F; // sounds for (64 - n) / 256 s
constexpr u32 TONE_DUTY = 0x00C0;
constexpr u32 ENVELOPE_TIME = 0x0700; // in 1/64 s
constexpr u32 ENVELOPE_UP = 0x0800;
constexpr u32 ENVELOPE_VOLUME = 0xF000;

enum : u32 { DUTY_EIGHTH, DUTY_QUARTER, DUTY_HALF, DUTY_THREE_QUARTERS };

// SOUND1CNT_X, SOUND2CNT_H and SOUND3CNT_X; the two flags also in SOUND4CNT_H
constexpr u32 CHANNEL_FREQUENCY = 0x07FF; // a tone of 131072 / (2048 - n) Hz
constexpr u32 CHANNEL_LENGTH_ENABLE = 0x4000;
constexpr u32 CHANNEL_RESTART = 0x8000;

constexpr u32 FREQUENCY_LIMIT = 2048;
constexpr u32 TONE_CLOCK = 131072;

// SOUND3CNT_L
constexpr u32 WAVE_TWO_BANKS = 0x0020;
constexpr u32 WAVE_BANK = 0x0040;
constexpr u32 WAVE_ENABLE = 0x0080;

// SOUND3CNT_H
constexpr u32 WAVE_LENGTH = 0x00FF; // sounds for (256 - n) / 256 s
constexpr u32 WAVE_VOLUME = 0x6000;
constexpr u32 WAVE_FORCE_THREE_QUARTERS = 0x8000;

enum : u32 { WAVE_MUTE, WAVE_FULL, WAVE_HALF, WAVE_QUARTER };

constexpr u32 WAVE_RAM_SIZE = 16;

// SOUND4CNT_H
constexpr u32 NOISE_DIVIDER = 0x0007;
constexpr u32 NOISE_SHORT = 0x0008;
constexpr u32 NOISE_SHIFT = 0x00F0;

// The tone, wave and noise channels, in the order of their bits in SOUNDCNT_L and SOUNDCNT_X.
enum : u32 { PSG_TONE1, PSG_TONE2, PSG_WAVE, PSG_NOISE, PSG_CHANNEL_COUNT };

// SOUNDCNT_L
constexpr u32 PSG_VOLUME_RIGHT = 0x0007;
constexpr u32 PSG_VOLUME_LEFT = 0x0070;
constexpr u32 PSG_TO_RIGHT = 0x0100; // channel n: shifted left by n
constexpr u32 PSG_TO_LEFT = 0x1000;

// SOUNDCNT_H
constexpr u32 PSG_RATIO = 0x0003;
constexpr u32 FIFO_A_FULL_VOLUME = 0x0004;
constexpr u32 FIFO_B_FULL_VOLUME = 0x0008;
constexpr u32 FIFO_A_ROUTING = 0x0300;
constexpr u32 FIFO_A_TIMER = 0x0400;
constexpr u32 FIFO_A_RESET = 0x0800;
constexpr u32 FIFO_B_ROUTING = 0x3000;
constexpr u32 FIFO_B_TIMER = 0x4000;
constexpr u32 FIFO_B_RESET = 0x8000;

enum : u32 { RATIO_QUARTER, RATIO_HALF, RATIO_FULL, RATIO_SILENT };
enum : u32 { ROUTE_NONE, ROUTE_RIGHT, ROUTE_LEFT, ROUTE_BOTH };

// SOUNDCNT_X
constexpr u32 SOUND_STATUS = 0x000F; // bit n: channel n is sounding
constexpr u32 SOUND_MASTER_ENABLE = 0x0080;

// SOUNDBIAS
constexpr u32 SOUNDBIAS_LEVEL = 0x03FF;
constexpr u32 SOUNDBIAS_MIDDLE = 0x0200;
