// The tone channels: a tune with a bass and broken chords, and the chimes of the game.
#pragma once

#include "core/types.h"

// Switches the sound unit on.
void music_start();
void music_next_frame();

// Higher for a longer chain, from 1 up.
void play_catch(u32 chain);
void play_miss();
