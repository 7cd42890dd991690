// Everything the emulator needs from whoever runs it. The front end and the headless runner each define
// these.
//
// The two hand-offs are the only moments at which the host runs while a game does. Inside them it may take
// as long as it likes, change the keys, save or load a state, or end the guest.
#pragma once

#include "core/types.h"

// The frame hand-off: 240 by 160 finished pixels of RGB565.
int BlitFrame(const u16* pixels);

// The audio hand-off: block `sound_block_index` of `sound_out_blocks` is full.
void WriteSoundBuffer();

// One frame in this many is drawn; 0 and 1 draw them all.
u32 host_frame_skip();

// The guest jumped to where no code can be. It runs no further: `enter_translated_code` is about to return.
void host_guest_stopped();

// Set by the host when it has loaded a state inside a hand-off; cleared by the timing loop.
extern int g_state_loaded;
