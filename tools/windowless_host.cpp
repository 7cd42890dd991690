/*
 * Stands in for a screen and a sound device by passing finished frames and sound blocks to the
 * caller's hooks. `windowless_run` points `current_run` at a record on its own stack and enters
 * the translated code, and the callbacks work on that record until enough frames are done. They
 * rely on the pointer, so they may be called only during a run.
 */
#include "tools/windowless_host.h"

#include "core/game.h"
#include "core/host.h"
#include "core/keypad.h"
#include "core/memory.h"
#include "core/overload.h"
#include "core/state.h"
#include "core/timing.h"
#include "cpu/execution.h"
#include "cpu/guest_state.h"
#include "cpu/tarn_port.h"
#include "sound/output.h"

#include <chrono>
#include <utility>

int g_state_loaded;

namespace {

struct Run {
    const RunHooks& hooks;
    u32 frames_wanted;
    RunResult result;
};

Run* current_run;
u32 keys_held;

} // namespace

int BlitFrame(const u16* pixels)
{
    const u32 frames_done = ++current_run->result.frames;
    // Reading the flag also clears it, so each finished frame adds 0 or 1.
    current_run->result.frames_held += std::exchange(guest_held_back, false);
    if (current_run->hooks.on_frame)
        current_run->hooks.on_frame(frames_done, Picture(pixels, Picture::extent));
    // This comes after the hook, so the last frame is still shown to the caller.
    if (frames_done >= current_run->frames_wanted)
        guest_end();
    return 1;
}

void WriteSoundBuffer()
{
    if (current_run->hooks.on_sound)
        current_run->hooks.on_sound(sound_out_blocks[sound_block_index]);
}

u32 host_frame_skip()
{
    return 0;
}

void host_guest_stopped()
{
    current_run->result.bad_jump = true;
}

FileResult windowless_start(const std::string& cartridge)
{
    // The static makes this happen once in the program, however many games are started.
    [[maybe_unused]] static const int loaded_once = cache_functions_load();
    keys_held = 0;
    return game_start(cartridge);
}

RunResult windowless_run(u32 frames, const RunHooks& hooks)
{
    using Clock = std::chrono::steady_clock;

    Run run{hooks, frames, {}};
    current_run = &run;
    // A flag left from before would be counted against the first frame.
    guest_held_back = false;
    const Clock::time_point start = Clock::now();
    enter_translated_code(cycles_to_event);
    run.result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    current_run = nullptr;
    return run.result;
}

void windowless_set_keys(u32 keys)
{
    // Only a newly pressed button calls for the check: going from 1 to 3 does, going back from 3
    // to 1 does not.
    if (keys & ~keys_held)
        check_keypad_interrupt(keys);
    keys_held = keys;
    // A held button reads as 0, so A alone gives 0x3FE.
    io16(REG_KEYINPUT) = KEY_ALL & ~keys;
}

FileResult windowless_load_state(const std::string& path)
{
    const FileResult result = state_load(path);
    if (!result.failed()) {
        g_state_loaded = 1;
        // The register is written again from the buttons held, and since none of them is new no
        // keypad interrupt is checked.
        windowless_set_keys(keys_held);
    }
    return result;
}
