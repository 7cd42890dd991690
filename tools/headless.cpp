// kestrel-headless: runs a cartridge without a window, for tests, measurements and fault reports.
#include "core/backup.h"
#include "core/game.h"
#include "core/state.h"
#include "cpu/block_lookup.h"
#include "cpu/guest_state.h"
#include "tools/headless_options.h"
#include "tools/media_files.h"
#include "tools/windowless_host.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace {

// The usage text promises these numbers to scripts, so they must change together.
enum ExitStatus { STATUS_DONE = 0, STATUS_REFUSED = 2, STATUS_BAD_JUMP = 3 };

// Guest instructions of both sets translated since the program started.
u32 translated_instructions()
{
    u32 instructions = 0;
    for (const Translated& set : translated)
        instructions += set.instructions;
    return instructions;
}

void complain(const std::string& message)
{
    std::fprintf(stderr, "kestrel-headless: %s\n", message.c_str());
}

// Carries one run from starting the game to the exit status. `run` hooks the object to the frames
// and the sound, and the hooks do the loading and saving at their proper frames. A file that fails
// is reported through `check`, which remembers it, so a late failure does not keep the other files
// from being written.
class Runner {
public:
    explicit Runner(const HeadlessOptions& options) : options(options) {}

    ExitStatus run();

    // However the run ends, what the game saved is kept.
    void keep_backup() { check(backup_file_save(game_backup_path(options.cartridge))); }

    // The run has failed beyond recovery: only the backup file is written.
    void abandon()
    {
        keep_backup();
        sound.abandon();
    }

private:
    bool check(const FileResult& result);
    void set_keys_for(u32 frame);
    void end_frame(u32 frames_done, Picture picture);

    // Only a reference, so the options must outlive the runner.
    const HeadlessOptions& options;
    SoundRecording sound;
    bool file_failed = false;
};

bool Runner::check(const FileResult& result)
{
    if (result.failed()) {
        complain(result.message);
        file_failed = true;
    }
    return !result.failed();
}

// The map holds changes only, and a frame without an entry leaves the buttons as they are. With
// 0:1,10:0 the A button is down in frames 0 to 9.
void Runner::set_keys_for(u32 frame)
{
    const auto change = options.keys_from_frame.find(frame);
    if (change != options.keys_from_frame.end())
        windowless_set_keys(change->second);
}

void Runner::end_frame(u32 frames_done, Picture picture)
{
    // A state can be loaded only inside a hook, so it waits for the first frame to end. If that
    // fails the run is ended here, before any picture or state is saved from the wrong game
    // position.
    if (frames_done == 1 && !options.load_state.empty() &&
        !check(windowless_load_state(options.load_state))) {
        guest_end();
        return;
    }
    if (frames_done < options.frames) {
        // Frames are numbered from 0, so after N finished frames the next is frame N.
        set_keys_for(frames_done);
        return;
    }
    if (!options.picture.empty())
        check(picture_save(options.picture, picture));
    if (!options.save_state.empty())
        check(state_save(options.save_state));
}

// A terminate handler takes no arguments, so it finds the runner here. The pointer is set before
// the handler is installed.
Runner* running;

// What the standard library cannot do (an allocation, above all) it throws, and nothing catches.
[[noreturn]] void end_after_library_failure()
{
    static bool ending = false; // for writing the backup file may fail in the same way
    // The flag is set before the backup is tried, so a second entry goes straight to the abort.
    if (!std::exchange(ending, true)) {
        complain("the run fails in the standard library, most likely for want of memory");
        running->abandon();
    }
    std::abort();
}

ExitStatus Runner::run()
{
    if (!check(windowless_start(options.cartridge)))
        return STATUS_REFUSED;
    // The recording is opened before the game runs, so a path that cannot be used is refused
    // without playing a frame.
    if (!options.sound.empty() && !check(sound.start(options.sound)))
        return STATUS_REFUSED;
    running = this;
    std::set_terminate(end_after_library_failure);

    RunHooks hooks;
    hooks.on_frame = [this](u32 frames_done, Picture picture) { end_frame(frames_done, picture); };
    if (!options.sound.empty())
        hooks.on_sound = [this](std::span<const s16> samples) { sound.append(samples); };
    // Starting a game releases all buttons, so those of frame 0 are set after it.
    set_keys_for(0);
    const u32 translated_before = translated_instructions();
    const RunResult result = windowless_run(options.frames, hooks);
    const u32 translated_in_run = translated_instructions() - translated_before;

    keep_backup();
    if (!options.sound.empty())
        check(sound.finish());

    std::printf("frames=%u seconds=%.3f translated=%u held=%u\n", result.frames, result.seconds,
                translated_in_run, result.frames_held);
    // A failed file outranks a bad jump: if both happened the status is 2.
    if (file_failed)
        return STATUS_REFUSED;
    return result.bad_jump ? STATUS_BAD_JUMP : STATUS_DONE;
}

} // namespace

int main(int argc, char** argv)
{
    HeadlessOptions options;
    const std::string problem = parse_options({argv + 1, argv + argc}, options);
    if (!problem.empty()) {
        complain(problem);
        std::fputs(HEADLESS_USAGE, stderr);
        return STATUS_REFUSED;
    }
    return Runner(options).run();
}
