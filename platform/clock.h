// The date and time of day, the millisecond count, and sleeping.
#pragma once

#include "platform/types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // January is 1
    WORD wDayOfWeek; // Sunday is 0
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// A count of 100-nanosecond intervals since 1601-01-01.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The time now, in UTC.
void GetSystemTime(SYSTEMTIME* time);

// Fails for a date or time that does not exist. The day of the week is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* file_time);

// Milliseconds since some fixed moment. The count wraps, and never steps when the date is set.
DWORD timeGetTime();

// Sleeps at least this long.
void Sleep(DWORD milliseconds);

// Waking up is most of what an idle program costs, so while the person does nothing, no sleep is shorter than
// a fortieth of a second.
void set_system_idle(bool idle);
