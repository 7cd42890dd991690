// Diagnostics and run-time helpers: failed checks, debug and trace text, traced allocation, the byte copy
// and the clocks. This is the only part of the class library that the emulator uses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <new>
#include <source_location>

// Reports a condition that does not hold, in its own words, and makes the enclosing function return its
// failure value: 0, false or null.
#define REQUIRE(condition)                                                                                   \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ReportFailedCheck(#condition);                                                                   \
            return {};                                                                                       \
        }                                                                                                    \
    } while (false)

using SourcePlace = std::source_location;

// Takes all debug text; while it is null the text goes to standard output.
extern int (*g_debug_callback)(const char* text);

// Takes the allocation trace; while it is null nothing is traced.
extern FILE* g_trace_file;

// Formatted text is cut at 2047 characters.
[[gnu::format(printf, 1, 2)]] int DebugPrintf(const char* format, ...);
[[gnu::format(printf, 1, 2)]] int TracePrintf(const char* format, ...);
int DebugPuts(const char* text);

[[gnu::cold]] void ReportFailedCheck(const char* condition, SourcePlace place = SourcePlace::current());
void TraceAlloc(const void* block, const char* type_name, SourcePlace place = SourcePlace::current());
void TraceFree(const void* block, SourcePlace place = SourcePlace::current());

// A new object, or null when memory has run out.
template <class T>
T* NewTraced(const char* type_name, SourcePlace place = SourcePlace::current())
{
    T* object = new (std::nothrow) T();
    if (object)
        TraceAlloc(object, type_name, place);
    return object;
}

// `count` cleared elements, or null when memory has run out or no array can have that length.
template <class T>
T* NewTracedArray(int count, const char* type_name, SourcePlace place = SourcePlace::current())
{
    if (count < 0 || size_t(count) > PTRDIFF_MAX / sizeof(T))
        return nullptr;
    T* array = new (std::nothrow) T[count]();
    if (array)
        TraceAlloc(array, type_name, place);
    return array;
}

// Both releases accept a null pointer and leave one behind.
template <class T>
void DeleteTraced(T*& object, SourcePlace place = SourcePlace::current())
{
    if (object)
        TraceFree(object, place);
    delete object;
    object = nullptr;
}

template <class T>
void DeleteTracedArray(T*& array, SourcePlace place = SourcePlace::current())
{
    if (array)
        TraceFree(array, place);
    delete[] array;
    array = nullptr;
}

// Copies between areas that do not overlap and returns `destination`. A length below 1 copies nothing.
void* MemCopy(void* destination, const void* source, int length);

// The low 32 bits of the seconds since 1970 UTC, also stored in `slot` when there is one.
uint32_t port_time(uint32_t* slot);

// The date and time in UTC, in one record that the next call overwrites. Unlike the C library's, its month
// counts from 1 and its year is the full year.
std::tm* port_localtime();

// A millisecond count that wraps.
uint32_t GetTimeMs();
