// kestrel-bench: prints how fast the emulator runs nine workloads, how much it translates for them, and what
// a frame's output costs.
#include "cpu/code_cache.h"
#include "tools/bench/output_cost.h"
#include "tools/bench/workloads.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Refused means the arguments were not understood, and failed that a workload could not be
// measured.
enum ExitStatus { STATUS_DONE = 0, STATUS_FAILED = 1, STATUS_REFUSED = 2 };

constexpr char USAGE[] = R"(usage: kestrel-bench [--brief]
  --brief  one short run of everything: shows that it works, not how fast
)";

constexpr u32 RUNS = 5;
constexpr u32 BRIEF_FRAMES = 10;

// How long the console itself takes for a frame, about 16.74 ms. The cast keeps the division from
// being done in integers.
constexpr double SECONDS_PER_FRAME = double(CYCLES_PER_FRAME) / CYCLES_PER_SECOND;
constexpr double MS_PER_SECOND = 1000;
// An int, because printf takes the width for `*` as one.
constexpr int TITLE_WIDTH = 48;

void print_speed(const Workload& workload, const Measurement& measurement)
{
    // Both are seconds per frame, so 2 ms of work for a 16.74 ms frame comes out as about 8.4x.
    const double speed = SECONDS_PER_FRAME / measurement.emulated;
    std::printf("%-*s %9.2f %9.1fx ", TITLE_WIDTH, workload.title, measurement.emulated * MS_PER_SECOND,
                speed);
    if (workload.target == NO_TARGET)
        std::printf("%9s\n", "none");
    else
        std::printf("%8ux%s\n", workload.target, speed < workload.target ? "  missed" : "");
    // Each row shows as soon as its workload is done, even when the output goes to a pipe.
    std::fflush(stdout);
}

void print_limits(std::span<const Measurement> measurements)
{
    std::printf("\n%-*s %9s %10s %9s %8s\n", TITLE_WIDTH, "The same routine, compiled for the host",
                "ms/frame", "real time", "we take", "rounds");
    // Measurements carry no title of their own: the index pairs them with WORKLOADS, so both must
    // be in the same order.
    for (size_t index = 0; index < measurements.size(); ++index) {
        const Measurement& measurement = measurements[index];
        // Workloads without a host version get no row. "We take" divides emulated time by host
        // time: 3 ms against 0.5 ms prints 6.0x.
        if (const auto on_host = measurement.on_host)
            std::printf("%-*s %9.2f %9.1fx %8.1fx %8u\n", TITLE_WIDTH, WORKLOADS[index].title,
                        *on_host * MS_PER_SECOND, SECONDS_PER_FRAME / *on_host,
                        measurement.emulated / *on_host, measurement.rounds);
    }
}

void print_translation(std::span<const Measurement> measurements)
{
    // The capacity is the same for each workload, so it is read once, from the cache itself. It is
    // narrowed to u32 to match the %u it is printed with.
    const u32 ram_cache_size = code_cache(CACHE_RAM).words.size_bytes();
    std::printf("\n%-*s %12s %14s %10s %10s %19s %8s\n", TITLE_WIDTH, "Translation, in the last run",
                "insns/frame", "after 1 s", "bytes/ARM", "bytes/Thumb", "work-RAM cache, KB", "flushes");
    for (size_t index = 0; index < measurements.size(); ++index) {
        const Measurement& measurement = measurements[index];
        // Element 0 of the bytes per instruction is for ARM and element 1 for Thumb, as in the
        // headings. Cache sizes are cut down to whole KB.
        std::printf("%-*s %12.1f %14.1f %10.1f %10.1f %9u of %6u %8u\n", TITLE_WIDTH, WORKLOADS[index].title,
                    measurement.translated_per_frame, measurement.translated_per_frame_settled,
                    measurement.host_bytes_per_instruction[0], measurement.host_bytes_per_instruction[1],
                    measurement.ram_cache_used / u32(KB), ram_cache_size / u32(KB),
                    measurement.ram_cache_flushes);
    }
}

void print_output_costs(Picture picture, u32 runs)
{
    constexpr Size SCREEN = DEFAULT_SCREEN_SIZE;
    constexpr std::pair<int, const char*> SCALES[] = {{SCALE_NONE, "not scaled"},
                                                      {SCALE_DOUBLE, "doubled"},
                                                      {SCALE_STRETCH, "stretched"},
                                                      {SCALE_FIT, "fitted"}};

    std::printf("\nThe output of a frame of the demo on a %dx%d surface, in ms\n", SCREEN.width,
                SCREEN.height);
    // The headings follow the loops below, with direction outside and filter inside. Changing the
    // order of either loop would put figures under the wrong heading.
    std::printf("%-12s %12s %12s %12s %12s\n", "", "upright", "with 2xSaI", "turned", "with 2xSaI");
    for (const auto& [scale, name] : SCALES) {
        std::printf("%-12s", name);
        for (const int direction : {DIR_UPRIGHT, DIR_TURNED_LEFT}) {
            for (const bool filter : {false, true}) {
                // A new config for each cell leaves all settings but these three at their
                // defaults. The table takes 4 * 2 * 2 = 16 measurements.
                CGbaConfig config;
                config.scale = scale;
                config.screen_dir = direction;
                config.use_2xsai = filter;
                std::printf(" %12.2f", measure_output(picture, SCREEN, config, runs) * MS_PER_SECOND);
            }
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The option counts only when it is the sole argument. Anything else prints the usage to
    // stderr and measures nothing.
    const bool brief = argc == 2 && std::string_view(argv[1]) == "--brief";
    if (argc > 1 && !brief) {
        std::fputs(USAGE, stderr);
        return STATUS_REFUSED;
    }
    const u32 runs = brief ? 1 : RUNS;

    std::printf("Processor time, median of %u, with rendering and mixing. Real time is %.2f ms a frame.\n\n",
                runs, SECONDS_PER_FRAME * MS_PER_SECOND);
    std::printf("%-*s %9s %10s %9s\n", TITLE_WIDTH, "Workload", "ms/frame", "real time", "target");
    std::vector<Measurement> measurements;
    for (const Workload& workload : WORKLOADS) {
        // The reference stays valid for this pass, since the vector grows again only in the next
        // one.
        Measurement& measurement = measurements.emplace_back();
        const FileResult result =
            measure(workload, runs, brief ? BRIEF_FRAMES : workload.frames, measurement);
        // One failure ends the program, so the later tables can rely on a measurement for every
        // workload. Rows already printed stay.
        if (result.failed()) {
            std::fprintf(stderr, "kestrel-bench: %s\n", result.message.c_str());
            return STATUS_FAILED;
        }
        print_speed(workload, measurement);
    }
    print_limits(measurements);
    print_translation(measurements);
    // The heading of this table names the demo, so the demo has to be the first workload.
    print_output_costs(measurements.front().last_picture, runs);
    return STATUS_DONE;
}
