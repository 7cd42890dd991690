/*
 * Receives the emulator's frames and sound blocks in place of a real program, counting each before
 * the test's callback runs.
 */
#include "tests/support/test_host.h"

#include "core/overload.h"

#include <utility>

TestHost test_host;
int g_state_loaded;

int BlitFrame(const u16* pixels)
{
    ++test_host.frames;
    // Reading the flag clears it, so one hold is counted once.
    test_host.frames_held += std::exchange(guest_held_back, false);
    if (test_host.on_frame)
        test_host.on_frame(pixels);
    return 1;
}

void WriteSoundBuffer()
{
    ++test_host.sound_blocks;
    if (test_host.on_sound_block)
        test_host.on_sound_block();
}

u32 host_frame_skip()
{
    return test_host.frame_skip;
}

void host_guest_stopped()
{
    test_host.guest_stopped = true;
}
