/*
 * Formats debug and trace text, reports failed checks and reads the clocks. Debug text goes
 * through DebugPuts to the callback or to standard output, while allocation lines go through
 * TracePrintf to a file of their own. Both destinations are globals that are tested at each call,
 * so they can be set or cleared between calls.
 */
#include "lib/diag.h"

#include "platform/clock.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

int (*g_debug_callback)(const char* text);
FILE* g_trace_file;

namespace {

constexpr int MESSAGE_SIZE = 2048;

// The platform counts file time in 100-nanosecond intervals since 1601.
constexpr int64_t FILE_TIME_OF_1970 = 116'444'736'000'000'000;
constexpr int64_t FILE_TIME_PER_SECOND = 10'000'000;

std::tm g_port_tm;

// Keeps the low 32 bits of the pointer, to suit %x. The alloc and free lines of a block are cut
// alike, so they still match in the trace.
unsigned address_of(const void* block)
{
    return reinterpret_cast<uintptr_t>(block);
}

} // namespace

int DebugPrintf(const char* format, ...)
{
    char text[MESSAGE_SIZE] = "";
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    DebugPuts(text);
    return 1;
}

int DebugPuts(const char* text)
{
    if (g_debug_callback)
        return g_debug_callback(text);
    for (; *text; ++text)
        putchar(*text);
    return 1;
}

int TracePrintf(const char* format, ...)
{
    if (!g_trace_file)
        return 0;
    char text[MESSAGE_SIZE] = "";
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    fprintf(g_trace_file, "%s\r\n", text);
    return 1;
}

void ReportFailedCheck(const char* condition, SourcePlace place)
{
    DebugPrintf("assertion fail \"%s\" at file=%s line=%d\r\n", condition, place.file_name(),
                int(place.line()));
}

void TraceAlloc(const void* block, const char* type_name, SourcePlace place)
{
    TracePrintf("alloc: addr=0x%x file=%s line=%d obj = %s", address_of(block), place.file_name(),
                int(place.line()), type_name);
}

void TraceFree(const void* block, SourcePlace place)
{
    TracePrintf("free: addr=0x%x file=%s line=%d", address_of(block), place.file_name(), int(place.line()));
}

void* MemCopy(void* destination, const void* source, int length)
{
    // A negative length would turn into a huge size_t in memcpy.
    return length > 0 ? memcpy(destination, source, length) : destination;
}

uint32_t port_time(uint32_t* slot)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME file_time;
    // A failed conversion leaves the slot alone and returns the value it already had.
    if (!SystemTimeToFileTime(&now, &file_time))
        return slot ? *slot : 0;

    const int64_t intervals = uint64_t(file_time.dwHighDateTime) << 32 | file_time.dwLowDateTime;
    // One second into 1970 is 116444736010000000 intervals, which gives 10000000 / 10000000 = 1.
    const uint32_t seconds = (intervals - FILE_TIME_OF_1970) / FILE_TIME_PER_SECOND;
    if (slot)
        *slot = seconds;
    return seconds;
}

std::tm* port_localtime()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    g_port_tm.tm_sec = now.wSecond;
    g_port_tm.tm_min = now.wMinute;
    g_port_tm.tm_hour = now.wHour;
    g_port_tm.tm_mday = now.wDay;
    g_port_tm.tm_mon = now.wMonth;
    g_port_tm.tm_year = now.wYear;
    g_port_tm.tm_wday = now.wDayOfWeek;
    return &g_port_tm;
}

uint32_t GetTimeMs()
{
    // Subtract two readings as unsigned numbers to get the time between them, even across a wrap:
    // 5 - 0xFFFFFFFB is 10.
    return timeGetTime();
}
