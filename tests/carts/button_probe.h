// What the button probe cartridge shows and plays, for the tests that watch it.
#pragma once

#include "core/hardware.h"

constexpr u32 PROBE_BUTTONS = 10;
constexpr int PROBE_STRIPE_WIDTH = SCREEN_WIDTH / PROBE_BUTTONS;

// In the console's colours. The score is the red part of a blue.
constexpr u16 PROBE_LIT = 0x03E0;
constexpr u16 PROBE_UNLIT = 0x0100;
constexpr u16 PROBE_SCORE_BASE = 0x4000;
constexpr u32 PROBE_SCORE_LIMIT = 32;

constexpr u32 PROBE_TONE_HZ = 512;
