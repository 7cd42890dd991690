// Who has which colours, and how they change as night falls.
#pragma once

#include "demo/art/art.h"

// The ground has the background colours below these banks.
enum BackgroundBank : u32 { BANK_CAPTION_GOLD = 12, BANK_CAPTION_WHITE, BANK_CLOUDS, BANK_MOUNTAINS };

constexpr u32 HAZE_STEPS = 6;

enum SpriteBank : u32 {
    BANK_GOLD,
    BANK_WHITE,
    BANK_RING,
    BANK_SUN,
    BANK_BIRD,
    BANK_TREES, // one for each step into the haze
};

// Dusk runs from 0 to this.
constexpr u32 NIGHT = 32;

void palette_load();
void palette_prepare(u32 dusk, u32 frame);

// In the vertical blank.
void palette_show();

// The backdrop's colour on each line: the sky, and then the haze that the ground is blended with.
const Colour* backdrop_colours();
