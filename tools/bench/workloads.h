// The guests that the benchmark runs, and what a frame of each costs.
#pragma once

#include "core/file.h"
#include "tools/windowless_host.h"

#include <array>
#include <optional>

// A workload that is measured, with no speed to reach.
constexpr u32 NO_TARGET = 0;

// The first second of a run, in frames. A game that has started translates little after it, unless it goes
// on throwing away what it translated.
constexpr u32 SETTLING_FRAMES = 60;

struct Workload {
    const char* title;
    const char* cartridge;
    u32 target; // in multiples of real time, or NO_TARGET
    u32 frames; // of a run

    // The buttons that are held in a frame.
    u32 (*keys)(u32 frame) = nullptr;

    // The guest's routine, compiled for the host. It returns the result of the last round.
    u32 (*on_host)(u32 rounds) = nullptr;
};

// The demo comes first.
extern const std::span<const Workload> WORKLOADS;

// The times are seconds for each frame, and the medians of the runs. The rest is of the last run.
struct Measurement {
    double emulated;
    std::optional<double> on_host;
    u32 rounds;
    std::array<u16, Picture::extent> last_picture;

    // Guest instructions, over the run and after its settling frames (NaN for a run no longer than them);
    // host bytes for each by instruction set (NaN for none), and the bytes of the work-RAM cache in use at
    // the end.
    double translated_per_frame;
    double translated_per_frame_settled;
    double host_bytes_per_instruction[2];
    u32 ram_cache_used;
    u32 ram_cache_flushes;
};

// Every run starts the cartridge afresh, so translating it is part of the cost. Fails if the guest stops, or
// if its routine computes something else than the host's.
FileResult measure(const Workload& workload, u32 runs, u32 frames, Measurement& measurement);
