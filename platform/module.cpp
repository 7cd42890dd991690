/*
 * Serves library and function lookups from a fixed table, without loading anything. LoadLibraryW
 * raises a library's load count, GetProcAddressW answers only while that count is above zero, and
 * FreeLibrary lowers it. Handles are the addresses of static objects, so they stay the same for
 * the whole run and are compared by address.
 */
#include "platform/module.h"

#include "platform/code_page.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/text.h"

#include <filesystem>

struct ModuleHandle {
    std::u16string_view name;
    int load_count = 0;
};

namespace {

ModuleHandle program{u""};
ModuleHandle core_library{u"coredll.dll"};
ModuleHandle draw_library{u"ddraw.dll"};

void cache_range_flush(void* start, DWORD length, DWORD)
{
    char* begin = static_cast<char*>(start);
    __builtin___clear_cache(begin, begin + length);
}

// Linux maintains the caches by address range only, so the whole-cache form can do no more than finish
// the stores that are under way.
void cache_sync(DWORD)
{
    __sync_synchronize();
}

struct Export {
    HMODULE library;
    std::u16string_view name;
    FARPROC function;
};

const Export EXPORTS[] = {
    {&core_library, u"CacheRangeFlush", FARPROC(cache_range_flush)},
    {&core_library, u"CacheSync", FARPROC(cache_sync)},
    {&core_library, u"SetWindowsHookExW", FARPROC(SetWindowsHookExW)},
    {&core_library, u"CallNextHookEx", FARPROC(CallNextHookEx)},
    {&core_library, u"UnhookWindowsHookEx", FARPROC(UnhookWindowsHookEx)},
    {&draw_library, u"DirectDrawCreate", FARPROC(DirectDrawCreate)},
};

bool is_loaded(HMODULE library)
{
    // The address is compared first, so null, the program's own handle or a stray pointer is
    // refused without being dereferenced.
    return (library == &core_library || library == &draw_library) && library->load_count > 0;
}

} // namespace

HMODULE LoadLibraryW(const WCHAR* name)
{
    for (HMODULE library : {&core_library, &draw_library}) {
        if (same_name(library->name, text_or_empty(name))) {
            // Each load needs its own FreeLibrary: after two loads and one release the count is 1
            // and lookups still work.
            library->load_count++;
            return library;
        }
    }
    return nullptr;
}

FARPROC GetProcAddressW(HMODULE library, const WCHAR* name)
{
    if (!is_loaded(library))
        return nullptr;
    for (const Export& entry : EXPORTS) {
        if (entry.library == library && entry.name == text_or_empty(name))
            return entry.function;
    }
    return nullptr;
}

BOOL FreeLibrary(HMODULE library)
{
    if (!is_loaded(library))
        return false;
    library->load_count--;
    return true;
}

HMODULE GetModuleHandleW(const WCHAR* name)
{
    return name ? nullptr : &program;
}

DWORD GetModuleFileNameW(HMODULE module, WCHAR* buffer, DWORD capacity)
{
    // With an error code passed in, an unreadable link is reported here instead of thrown as an
    // exception.
    std::error_code error;
    const std::u16string path = to_utf16(std::filesystem::read_symlink("/proc/self/exe", error).native());
    // A path cut short would name some other folder.
    if (module || error || path.size() >= capacity)
        return 0;
    // The check above leaves room for the terminator: a path of 20 units needs a capacity of at
    // least 21.
    return copy_text(path, buffer, int(path.size()) + 1);
}
