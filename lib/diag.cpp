#include "lib/diag.h"

#include <cstdarg>
#include <cstring>

int (*g_debug_callback)(const char* text);
FILE* g_trace_file;

namespace {

constexpr int MESSAGE_SIZE = 2048;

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
    return length > 0 ? memcpy(destination, source, length) : destination;
}
