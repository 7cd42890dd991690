// A host for the emulator with no window, no audio device and no pacing: it runs a game for so many frames,
// and shows the caller each frame and each block of sound.
#pragma once

#include "core/file.h"
#include "core/hardware.h"

#include <functional>
#include <span>

using Picture = std::span<const u16, SCREEN_WIDTH * SCREEN_HEIGHT>;

// Both are optional and are called inside a hand-off, so they may set the keys, save or load a state, or call
// `guest_end`.
struct RunHooks {
    std::function<void(u32 frames_done, Picture picture)> on_frame;
    std::function<void(std::span<const s16> samples)> on_sound;
};

struct RunResult {
    u32 frames = 0; // that were finished
    double seconds = 0;
    bool bad_jump = false;
    u32 frames_held = 0; // in which the guest was held back for overloading the host
};

// Starts a game, with no key down. Its backup file is read; writing it is left to the caller.
FileResult windowless_start(const std::string& cartridge);

// Runs the game until `frames` more frames, at least one, are finished, or until it is ended.
RunResult windowless_run(u32 frames, const RunHooks& hooks = {});

// Holds exactly these buttons (KEY_A...) down.
void windowless_set_keys(u32 keys);

// Inside a hook. The buttons stay as they are held, whatever the state has.
FileResult windowless_load_state(const std::string& path);
