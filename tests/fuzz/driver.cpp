/*
 * Runs one fuzz case per seed in a forked child and tallies how the cases end, by kind. The child
 * leaves its verdict in a Report that it shares with the parent. A timer on processor time, set
 * afresh by each note_response, ends a case that goes silent, and an alarm in real time ends one
 * that only waits. The report must be mapped before any case runs, since note_response writes to
 * it.
 */
#include "tests/fuzz/driver.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Processor time, so that a busy machine makes no difference.
#ifdef __SANITIZE_ADDRESS__
constexpr int HANG_SECONDS = 20;
#else
constexpr int HANG_SECONDS = 4;
#endif

// For a case that waits without using any.
constexpr int DEADLOCK_SECONDS = 300;

constexpr int STATUS_FAILED = 1;
constexpr int STATUS_USAGE = 2;

// What a case's process leaves for the driver.
struct Report {
    // Stays false if the child dies on the way, as run_apart clears the report before it forks.
    bool passed;
    Outcome outcome;
    double longest_silence;
};

Report* report;
std::clock_t last_response;

struct Tally {
    std::array<u32, 3> outcomes = {};
    u32 failures = 0;
    double longest_silence = 0;
    u32 slowest_seed = 0;
};

const CaseKind& kind_of(u32 seed)
{
    return case_kinds[seed % case_kinds.size()];
}

// Fires once, as the interval is zero; zero seconds disarms it.
void set_hang_timer(int seconds)
{
    const itimerval timer{.it_interval = {}, .it_value = {.tv_sec = seconds, .tv_usec = 0}};
    setitimer(ITIMER_PROF, &timer, nullptr);
}

void run_here(u32 seed)
{
    // A forked child's processor clock starts again at zero, so the time left over from the
    // parent's warm-up is of no use here.
    last_response = std::clock();
    note_response();
    report->outcome = kind_of(seed).run(seed);
    note_response();
    set_hang_timer(0);
    report->passed = !testing::Test::HasFailure();
}

// Returns what went wrong, with all that the case printed; nothing if it passed.
std::string run_apart(u32 seed)
{
    const TempDir folder;
    const std::string log = folder.file("log");
    *report = {};
    // Text still in the buffer would be copied by the fork, and written a second time when the
    // child reopens stdout.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        setenv("TEST_TMPDIR", folder.path().c_str(), 1);
        dup2(fileno(std::freopen(log.c_str(), "w", stdout)), STDERR_FILENO);
        alarm(DEADLOCK_SECONDS);
        run_here(seed);
        // An orderly exit takes qemu-arm longer than most cases do.
        if (report->passed)
            raise(SIGKILL);
        // _exit does not flush stdio, and the parent is about to read the log.
        std::fflush(stdout);
        _exit(STATUS_FAILED);
    }

    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return std::strerror(errno);
    // Asked before the status, because a child that passed has killed itself and would look like a
    // crash.
    if (report->passed)
        return {};
    if (!WIFSIGNALED(status))
        return "failed\n" + read_text(log);
    const int signal = WTERMSIG(status);
    return (signal == SIGPROF || signal == SIGALRM ? "hung" : strsignal(signal)) + ('\n' + read_text(log));
}

// Under qemu-arm most of a short process's time goes into translating it. These cases, always the same, have
// that done once for all the children.
void warm_up()
{
    const int output = dup(STDOUT_FILENO);
    dup2(fileno(std::tmpfile()), STDOUT_FILENO);
    // The remainder of the seed picks the kind: with three kinds, seeds 0 to 5 run each of them
    // twice.
    for (u32 seed = 0; seed < 2 * case_kinds.size(); ++seed)
        run_here(seed);
    // Comes before stdout is put back, or the buffered text of these cases would land in the real
    // output.
    std::fflush(stdout);
    dup2(output, STDOUT_FILENO);
}

void run_and_count(u32 seed, Tally& tally)
{
    if (const std::string fault = run_apart(seed); !fault.empty()) {
        std::printf("seed %u (%s): %s\n", seed, kind_of(seed).name.data(), fault.c_str());
        ++tally.failures;
        return;
    }
    // Indexed in the order of Outcome, which print_tallies unpacks by position.
    ++tally.outcomes[size_t(report->outcome)];
    if (report->longest_silence > tally.longest_silence) {
        tally.longest_silence = report->longest_silence;
        tally.slowest_seed = seed;
    }
}

void print_tallies(const std::map<std::string_view, Tally>& tallies)
{
    std::printf("%-12s %7s %9s %8s %7s  %s\n", "kind", "ran", "bad jump", "refused", "FAILED",
                "slowest frame");
    for (const auto& [name, tally] : tallies) {
        const auto [ran, bad_jump, refused] = tally.outcomes;
        std::printf("%-12s %7u %9u %8u %7u  %.2f s (seed %u)\n", name.data(), ran, bad_jump, refused,
                    tally.failures, tally.longest_silence, tally.slowest_seed);
    }
}

// Adds the seeds of "N" or "FIRST-LAST".
bool parse_seeds(const char* text, std::vector<u32>& seeds)
{
    char* end;
    const u32 first = std::strtoul(text, &end, 10);
    const u32 last = *end == '-' ? std::strtoul(end + 1, &end, 10) : first;
    // strtoul would also take a leading blank or sign, so the first character is checked here.
    // "9-3" fails because its last seed is below its first.
    if (!std::isdigit(text[0]) || *end != '\0' || last < first)
        return false;
    // Counted in 64 bits, as a 32-bit counter could never pass a last seed of 4294967295.
    for (u64 seed = first; seed <= last; ++seed)
        seeds.push_back(seed);
    return true;
}

} // namespace

void note_response()
{
    const std::clock_t now = std::clock();
    const double silence = double(now - last_response) / CLOCKS_PER_SEC;
    report->longest_silence = std::max(report->longest_silence, silence);
    last_response = now;
    set_hang_timer(HANG_SECONDS);
}

int main(int argc, char** argv)
{
    std::vector<u32> seeds;
    const auto parse = [&](const char* text) { return parse_seeds(text, seeds); };
    if (argc < 2 || !std::all_of(argv + 1, argv + argc, parse)) {
        std::fprintf(stderr, "usage: %s SEED[-LAST_SEED]...\n", argv[0]);
        return STATUS_USAGE;
    }

    report = static_cast<Report*>(
        mmap(nullptr, sizeof(Report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    warm_up();

    std::map<std::string_view, Tally> tallies;
    for (const u32 seed : seeds)
        run_and_count(seed, tallies[kind_of(seed).name]);
    print_tallies(tallies);
    const auto has_failures = [](const auto& entry) { return entry.second.failures != 0; };
    return std::ranges::any_of(tallies, has_failures) ? STATUS_FAILED : 0;
}
