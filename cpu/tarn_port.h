// Instruction-cache glue: makes host code that was written as data visible to the processor's instruction
// fetch. Each function returns 1, or reports the failed condition and returns 0.
#pragma once

#include "core/types.h"

// Whoever runs the emulator calls these once, before the first game and after the last.
int cache_functions_load();
int cache_functions_free();

int cache_flush_range(void* start, u32 length);
int cache_flush_span(void* begin, void* end);

// Lets the processor run what is written in these whole pages of memory.
constexpr u32 HOST_PAGE_SIZE = 4 * KB;
int cache_make_executable(void* start, u32 length);

// Puts fresh memory in place of these whole pages, which hold nothing yet, and maps it a second time, for
// writing; returns where, or null when the system cannot. A write through the second view is not one through
// the first, which is what an emulated host watches for changes to code that it has translated.
void* cache_map_twice(void* start, u32 length);
