/*
 * Times guest cartridges under emulation and, where a workload has a host routine, the same rounds
 * of work run natively. Each run of `measure` starts a temporary copy of the cartridge, lets it
 * play through the frame hook, and takes the differences of the global translation counters around
 * it. The guest leaves a progress record at the start of work RAM, which tells how many rounds the
 * host must repeat and which result it must reach. The median times are stored only once every run
 * has succeeded, while the counters are overwritten by each run.
 */
#include "tools/bench/workloads.h"

#include "core/memory.h"
#include "cpu/block_lookup.h"
#include "cpu/code_cache.h"
#include "tools/bench/guests/large_program.h"
#include "tools/bench/guests/loop_writing.h"
#include "tools/bench/guests/mixer.h"
#include "tools/bench/guests/progress.h"
#include "tools/bench/guests/state_beside_code.h"
#include "tools/bench/guests/triangles.h"
#include "tools/bench/guests/world.h"
#include "tools/bench/timing.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Leaves the title at once, and weaves from side to side at full speed.
u32 demo_keys(u32 frame)
{
    // Start is pressed alone, without A. In every other frame A is held and each steering entry
    // lasts 15 frames, so the pattern repeats after 120: frame 50 gives entry 3, which is A with
    // Right.
    constexpr u32 START_FRAME = 20;
    constexpr u32 STEERING[] = {0, KEY_LEFT, KEY_UP, KEY_RIGHT, 0, KEY_RIGHT, KEY_DOWN, KEY_LEFT};
    return frame == START_FRAME ? KEY_START : KEY_A | STEERING[frame / 15 % std::size(STEERING)];
}

// One object lives through all the rounds, so what a step leaves behind reaches the next one. Zero
// rounds give 0, which is why `measure` refuses a guest that reports none.
template <class Routine>
u32 repeat_on_host(u32 rounds)
{
    Routine routine;
    u32 result = 0;
    while (rounds--)
        result = routine.step();
    return result;
}

// A workload that leaves out its last members has null pointers there: no buttons are set for it,
// or no host time is taken.
constexpr Workload ALL_WORKLOADS[] = {
    {"the demo, being played", DEMO_CARTRIDGE, 12, 600, demo_keys},
    {"Thumb game logic in the cartridge", BENCH_GUESTS "/thumb_logic.gba", 8, 300, nullptr,
     repeat_on_host<World>},
    {"ARM mixing and copying in work RAM", BENCH_GUESTS "/arm_mixing.gba", 4, 300, nullptr,
     repeat_on_host<Mixer>},
    {"4 backgrounds, 128 sprites, blending, 2 windows", BENCH_GUESTS "/busy_screen.gba", 5, 300},
    {"a routine rewritten in every frame", BENCH_GUESTS "/rewriting.gba", 4, 300},
    {"a mixer writing its own loop, 40 times a frame", BENCH_GUESTS "/loop_writing.gba", 4, 300, nullptr,
     repeat_on_host<LoopWritingFrame>},
    {"a large program in work RAM", BENCH_GUESTS "/large_program.gba", NO_TARGET, 300, nullptr,
     repeat_on_host<LargeProgram>},
    {"state beside its code, 60 + 400 calls a frame", BENCH_GUESTS "/state_beside_code.gba", 8, 300, nullptr,
     repeat_on_host<StateBesideCodeFrame<>>},
    {"triangles drawn from work RAM and the cartridge", BENCH_GUESTS "/renderer.gba", 5, 300, nullptr,
     repeat_on_host<HostTriangleScene>},
};

// A game is started from a copy in a temporary folder, away from whatever a player has saved beside it.
FileResult start_afresh(const std::string& cartridge)
{
    // The filesystem calls report through this object instead of throwing.
    std::error_code error;
    // `mkdtemp` overwrites the X's in place, so the text must be writable and holds the real
    // folder name afterwards.
    std::string folder = fs::temp_directory_path(error) / "kestrel-bench-XXXXXX";
    if (!mkdtemp(folder.data()))
        return file_failure(folder, std::strerror(errno));

    const std::string copy = folder + "/game.gba";
    const FileResult result = fs::copy_file(cartridge, copy, error)
                                  ? windowless_start(copy)
                                  : file_failure(cartridge, error.message().c_str());
    // The result is settled by now, so trouble in removing the folder does not change it.
    fs::remove_all(folder, error);
    return result;
}

} // namespace

const std::span<const Workload> WORKLOADS = ALL_WORKLOADS;

// Both `runs` and `frames` must be at least 1, for the median reads an element and the costs are
// divided by the frames. After a failure the measurement may be partly filled.
FileResult measure(const Workload& workload, u32 runs, u32 frames, Measurement& measurement)
{
    // It outlives the hook's calls, and a run that reaches the settling frame overwrites what the
    // run before it left.
    std::array<Translated, 2> translated_settled{};
    RunHooks hooks;
    hooks.on_frame = [&](u32 frames_done, Picture picture) {
        if (frames_done == SETTLING_FRAMES)
            translated_settled = std::to_array(translated);
        // The frame just finished has been played already, so these buttons act on the next one.
        if (workload.keys)
            windowless_set_keys(workload.keys(frames_done));
        // A `Picture` only refers to pixels that belong to someone else, so the last one is copied
        // while the hook has it.
        if (frames_done == frames)
            std::ranges::copy(picture, measurement.last_picture.begin());
    };

    Timings emulated, on_host;
    for (u32 run = 0; run < runs; ++run) {
        if (FileResult result = start_afresh(workload.cartridge); result.failed())
            return result;
        RunResult outcome;
        // The counters run on from one run to the next, so only differences belong to this run.
        // Starting the game comes before both the snapshot and the timing.
        const auto translated_before = std::to_array(translated);
        const u32 flushes_before = cache_flushes(CACHE_RAM);
        emulated.time([&] { outcome = windowless_run(frames, hooks); });
        // A run of 300 frames divides its later translations by 240. One of 60 or fewer has
        // nothing to divide by and keeps NaN.
        const bool settled = frames > SETTLING_FRAMES;
        measurement.translated_per_frame = 0;
        measurement.translated_per_frame_settled = settled ? 0 : NAN;
        for (const InstructionSet set : {InstructionSet::Arm, InstructionSet::Thumb}) {
            const Translated& before = translated_before[u32(set)];
            const Translated& after = translated[u32(set)];
            measurement.translated_per_frame += double(after.instructions - before.instructions) / frames;
            if (settled)
                measurement.translated_per_frame_settled +=
                    double(after.instructions - translated_settled[u32(set)].instructions) /
                    (frames - SETTLING_FRAMES);
            measurement.host_bytes_per_instruction[u32(set)] =
                double(after.host_bytes - before.host_bytes) / (after.instructions - before.instructions);
        }
        measurement.ram_cache_flushes = cache_flushes(CACHE_RAM) - flushes_before;
        const CodeCache& ram_cache = code_cache(CACHE_RAM);
        // The pointers differ by a number of words, which the size of a word turns into bytes.
        measurement.ram_cache_used = (ram_cache.cursor - ram_cache.words.data()) * sizeof(u32);
        if (outcome.frames != frames)
            return file_failure(workload.cartridge, "The guest stopped");
        if (outcome.frames_held != 0)
            return file_failure(workload.cartridge, "The guest was held back for overloading the host");
        if (!workload.on_host)
            continue;

        Progress progress;
        std::memcpy(&progress, ewram_byte(0), sizeof progress);
        u32 host_result = 0;
        // The host repeats as many rounds as the guest finished. Both times are then divided by
        // the frames, not the rounds, so they compare directly.
        on_host.time([&] { host_result = workload.on_host(progress.rounds); });
        if (progress.rounds == 0 || progress.last_result() != host_result)
            return file_failure(workload.cartridge, "The guest's result is not the host's");
        measurement.rounds = progress.rounds;
    }

    measurement.emulated = emulated.median_seconds() / frames;
    if (workload.on_host)
        measurement.on_host = on_host.median_seconds() / frames;
    return {};
}
