// What the menu-and-clock cartridge plays and shows, for the tests that watch it.
#pragma once

#include "core/types.h"

// The menu waits this long before the player switches the sound on, and as long again before each note.
constexpr u32 MENU_FRAMES = 60;
constexpr u32 NOTE_GAP_FRAMES = 30;

// The first note runs out after this many ticks of the 256 Hz clock; it is then replayed.
constexpr u32 MENU_NOTE_TICKS = 8;
constexpr u32 MENU_NOTE_HZ = 1024;

// Row 0 of the screen lights one pixel for each overflow of the clock's third timer in MENU_FRAMES frames.
constexpr u16 MENU_CLOCK_LIT = 0x7FFF;
