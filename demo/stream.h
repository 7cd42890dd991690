// Sampled sound: the wind and the kestrel's cry, mixed a frame at a time and streamed through FIFO A.
#pragma once

#include "core/types.h"

// The sound unit must be on.
void stream_start();

// From the vertical-blank interrupt.
void stream_next_frame();

// `strength` is the bird's speed, in 1/256 pixel a frame.
void stream_set_wind(u32 strength);
void stream_play_cry();
