/*
 * Checks the system calls against something outside them: the C library for the clock, and small
 * shell scripts for started programs. Such a script writes down the arguments it was given, and
 * the test waits for that file and compares it. The module tests follow a library's handle through
 * loading and freeing. The last test changes the environment so that no display can be opened.
 */
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/sdl/sdl_desktop.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

// The 369 years hold 89 leap days: 369 * 365 + 89 = 134774 days of 86400 seconds.
constexpr std::int64_t SECONDS_FROM_1601_TO_1970 = 11'644'473'600;
// A FILETIME counts steps of 100 ns.
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

std::int64_t unix_seconds(const SYSTEMTIME& time)
{
    FILETIME ticks = {};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &ticks));
    // The count comes in two 32-bit halves, which must be joined in 64 bits before the division.
    return (std::int64_t(ticks.dwHighDateTime) << 32 | ticks.dwLowDateTime) / TICKS_PER_SECOND -
           SECONDS_FROM_1601_TO_1970;
}

// A program that writes its arguments, one a line, to `arguments` in its own folder.
void write_recording_program(const TempDir& folder, const char* name)
{
    // The arguments go to another name first and the finished file is then renamed, so a waiting
    // test never reads half of it. mv is called by its full path because a test may leave nothing
    // but this folder in PATH.
    write_text(folder.file(name), "#!/bin/sh\ncd " + folder.path() +
                                      "\nprintf '%s\\n' \"$@\" >partial\n/bin/mv partial arguments\n");
    std::filesystem::permissions(folder.file(name), std::filesystem::perms::owner_all);
}

std::string recorded_arguments(const TempDir& folder)
{
    // The program runs on its own and may be slow to start. The wait ends after 2000 turns of 10
    // ms, about 20 seconds, and the comparison then fails instead of hanging.
    for (int tries = 0; tries < 2000 && !file_exists(folder.file("arguments")); tries++)
        Sleep(10);
    return read_text(folder.file("arguments"));
}

TEST(Clock, AgreesWithTheCLibrary)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    const std::time_t seconds = unix_seconds(now);
    // The two clocks are read one after the other, so a few seconds between them are allowed.
    EXPECT_NEAR(seconds, std::time(nullptr), 5);
    EXPECT_EQ(now.wDayOfWeek, std::gmtime(&seconds)->tm_wday);
    // One second into 29 February 2040: a leap day, and past 2'147'483'647, the last second that
    // 32 signed bits hold. The weekday is given as 0, which is not that date's, and has no effect
    // on the result.
    EXPECT_EQ(unix_seconds({2040, 2, 0, 29, 0, 0, 1, 0}), 2'214'086'401);

    FILETIME ticks;
    // 2100 can be divided by 100 but not by 400, so it has no 29 February.
    const SYSTEMTIME no_leap_day = {2100, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&no_leap_day, &ticks));
}

TEST(Module, FindsFunctionsOnlyInTheirOwnLoadedLibrary)
{
    EXPECT_EQ(LoadLibraryW(u"other.dll"), nullptr);
    const HMODULE core = LoadLibraryW(u"Coredll.dll");
    // Each load counts, and the case of the name does not matter. The first FreeLibrary leaves the
    // library usable, the second ends its use, and a third is refused.
    const HMODULE again = LoadLibraryW(u"coredll.dll");
    EXPECT_EQ(GetProcAddressW(core, u"DirectDrawCreate"), nullptr);

    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_NE(GetProcAddressW(core, u"CacheRangeFlush"), nullptr);
    EXPECT_TRUE(FreeLibrary(core));
    EXPECT_EQ(GetProcAddressW(core, u"CacheRangeFlush"), nullptr);
    EXPECT_FALSE(FreeLibrary(core));
}

TEST(Module, GivesTheExecutablesPathWholeOrNotAtAll)
{
    WCHAR path[1024];
    const DWORD length = GetModuleFileNameW(nullptr, path, std::size(path));
    EXPECT_TRUE(std::u16string_view(path).ends_with(u"/platform_test"));
    EXPECT_EQ(length, std::u16string_view(path).size());
    // A buffer of exactly the path's length has no room for the terminator, so nothing is given,
    // not a path cut short.
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, length), 0u);
}

TEST(Process, StartsAProgramWithOneArgumentThatNoShellHasSeen)
{
    const TempDir folder;
    const std::u16string program = to_utf16(folder.path()) + u"\\browser";
    const auto start = [&] {
        return CreateProcessW(program.c_str(), u"a b; $HOME `é`", nullptr, nullptr, false, CREATE_NEW_CONSOLE,
                              nullptr, nullptr, nullptr, nullptr);
    };
    // Nothing of that name exists yet, and the call itself must report that.
    EXPECT_FALSE(start());
    write_recording_program(folder, "browser");
    EXPECT_TRUE(start());
    // A single line means a single argument. A shell would have split it at the blank and the
    // semicolon and replaced $HOME and the backquotes.
    EXPECT_EQ(recorded_arguments(folder), "a b; $HOME `é`\n");
}

TEST(Process, OpensAnAddressWithXdgOpen)
{
    const TempDir folder;
    write_recording_program(folder, "xdg-open");
    SHELLEXECUTEINFO request = {};
    request.cbSize = sizeof request;
    request.lpVerb = u"open";
    request.lpFile = u"file:///read me#play&x";

    // A copy is needed, since setenv may invalidate the pointer that getenv returned.
    const std::string search_path = std::getenv("PATH");
    // Only this folder is searched, so the script is found in place of any installed xdg-open. The
    // path is put back before the checks that follow.
    setenv("PATH", folder.path().c_str(), true);
    EXPECT_TRUE(ShellExecuteEx(&request));
    setenv("PATH", search_path.c_str(), true);
    EXPECT_EQ(recorded_arguments(folder), "file:///read me#play&x\n");
}

TEST(SdlDesktop, SaysWhenThereIsNoDisplay)
{
    setenv("SDL_VIDEODRIVER", "x11", true);
    unsetenv("DISPLAY");
    std::string problem;
    EXPECT_EQ(open_sdl_desktop(problem), nullptr);
    EXPECT_TRUE(problem.starts_with("no display")) << problem;
}

} // namespace
