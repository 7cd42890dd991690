// The host of the emulator's tests: it counts the hand-offs and lets a test act inside them.
#pragma once

#include "core/host.h"

#include <functional>

struct TestHost {
    std::function<void(const u16* pixels)> on_frame;
    std::function<void()> on_sound_block;
    u32 frame_skip = 0;

    int frames = 0;
    int frames_held = 0; // in which the guest was held back for overloading the host
    int sound_blocks = 0;
    bool guest_stopped = false;
};

// A fixture starts with `test_host = {}`.
extern TestHost test_host;
