// The default audio device.
#pragma once

#include "platform/desktop.h"

// Null when there is none.
std::unique_ptr<Speaker> open_sdl_speaker(int sample_rate, int channels);
