#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace std::chrono;

namespace {

using FileTimeTicks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr year_month_day FILE_TIME_EPOCH = 1601y / January / 1;
constexpr year LAST_FILE_TIME_YEAR = 30'000y;

constexpr DWORD SHORTEST_IDLE_SLEEP_MS = 25;

bool system_idle;

} // namespace

void GetSystemTime(SYSTEMTIME* time)
{
    const auto now = floor<milliseconds>(system_clock::now());
    const sys_days today = floor<days>(now);
    const year_month_day date(today);
    const hh_mm_ss time_of_day(now - today);
    *time = {
        .wYear = WORD(int(date.year())),
        .wMonth = WORD(unsigned(date.month())),
        .wDayOfWeek = WORD(weekday(today).c_encoding()),
        .wDay = WORD(unsigned(date.day())),
        .wHour = WORD(time_of_day.hours().count()),
        .wMinute = WORD(time_of_day.minutes().count()),
        .wSecond = WORD(time_of_day.seconds().count()),
        .wMilliseconds = WORD(time_of_day.subseconds().count()),
    };
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* file_time)
{
    if (time->wMonth > 12 || time->wDay > 31 || time->wHour > 23 || time->wMinute > 59 ||
        time->wSecond > 59 || time->wMilliseconds > 999)
        return false;
    const year_month_day date = year(time->wYear) / time->wMonth / time->wDay;
    if (!date.ok() || date < FILE_TIME_EPOCH || date.year() > LAST_FILE_TIME_YEAR)
        return false;

    const FileTimeTicks ticks = sys_days(date) - sys_days(FILE_TIME_EPOCH) + hours(time->wHour) +
                                minutes(time->wMinute) + seconds(time->wSecond) +
                                milliseconds(time->wMilliseconds);
    *file_time = {DWORD(ticks.count()), DWORD(ticks.count() >> 32)};
    return true;
}

DWORD timeGetTime()
{
    return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(DWORD count)
{
    std::this_thread::sleep_for(milliseconds(system_idle ? std::max(count, SHORTEST_IDLE_SLEEP_MS) : count));
}

void set_system_idle(bool idle)
{
    system_idle = idle;
}
