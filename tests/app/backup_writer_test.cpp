#include "app/backup_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr uint32_t TICK_MS = 100;

// Ticks for `length` milliseconds from `start`, with a game whose changes so far `changes` tells, and a file
// that is written whenever it is due. Returns the times of the writes, from the start.
std::vector<uint32_t> writes(uint32_t length, const std::function<uint32_t(uint32_t)>& changes,
                             uint32_t start = 0)
{
    CBackupSchedule schedule(start);
    std::vector<uint32_t> times;
    uint32_t in_file = 0;
    for (uint32_t time = 0; time <= length; time += TICK_MS) {
        if (schedule.IsDue(changes(time), changes(time) != in_file, start + time)) {
            in_file = changes(time);
            schedule.Written(start + time);
            times.push_back(time);
        }
    }
    return times;
}

TEST(BackupSchedule, AGameThatNeverWritesIsNeverWritten)
{
    EXPECT_TRUE(writes(20'000, [](uint32_t) { return 0; }).empty());
}

TEST(BackupSchedule, ABurstOfWritesIsWrittenOnceASecondAfterItsEnd)
{
    // Ten changes in the first half second, then nothing.
    const auto burst = [](uint32_t time) { return std::min(time / 50, 10u); };
    EXPECT_EQ(writes(20'000, burst), (std::vector<uint32_t>{1500}));
    // A single change just after the start waits for the quiet, not for a gap after the start.
    EXPECT_EQ(writes(5000, [](uint32_t time) { return time >= 2000; }), (std::vector<uint32_t>{3000}));
}

TEST(BackupSchedule, AGameThatKeepsWritingIsWrittenEveryFewSecondsAndNoMoreThanOnceASecond)
{
    // Each wait starts at the first tick that sees a change after the last write.
    EXPECT_EQ(writes(10'000, [](uint32_t time) { return time / 50; }),
              (std::vector<uint32_t>{3100, 6200, 9300}));
    // Bursts just over a second apart: each is written once it is quiet, but a second after the last write.
    const auto bursts = [](uint32_t time) { return time / 1200; };
    const std::vector<uint32_t> times = writes(10'000, bursts);
    ASSERT_FALSE(times.empty());
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 1000u) << i;
        EXPECT_LE(times[i] - times[i - 1], 3000u) << i;
    }
}

TEST(BackupSchedule, KeepsTimeAcrossTheWrapOfTheClock)
{
    const auto once = [](uint32_t time) { return time >= 500; };
    EXPECT_EQ(writes(5000, once, 0xFFFF'FE00), (std::vector<uint32_t>{1500}));
}

TEST(BackupSchedule, AFileThatSomethingElseWroteIsNotWrittenAgain)
{
    CBackupSchedule schedule(0);
    EXPECT_FALSE(schedule.IsDue(1, true, 100));
    // "Load Rom" or a game's end wrote it meanwhile.
    for (uint32_t time = 200; time < 10'000; time += TICK_MS)
        EXPECT_FALSE(schedule.IsDue(1, false, time)) << time;
}

} // namespace
