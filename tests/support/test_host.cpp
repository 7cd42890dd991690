#include "tests/support/test_host.h"

TestHost test_host;
int g_state_loaded;

int BlitFrame(const u16* pixels)
{
    ++test_host.frames;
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
