// The program's own module, and the system libraries whose functions are looked up by name:
//   "coredll.dll"  CacheRangeFlush, CacheSync, SetWindowsHookExW, CallNextHookEx, UnhookWindowsHookEx
//   "ddraw.dll"    DirectDrawCreate
#pragma once

#include "platform/types.h"

// Cast it to the function's real type, such as `decltype(&DirectDrawCreate)`, before calling it.
using FARPROC = void (*)();

// The cache functions have a type but no declaration, which leaves their names free for the pointers to them.
using CacheRangeFlushProc = void (*)(void* start, DWORD length, DWORD flags);
using CacheSyncProc = void (*)(DWORD flags);

constexpr DWORD CACHE_SYNC_DISCARD = 1;
constexpr DWORD CACHE_SYNC_INSTRUCTIONS = 2;

// Library names match in any letter case, function names exactly.
HMODULE LoadLibraryW(const WCHAR* name);
FARPROC GetProcAddressW(HMODULE library, const WCHAR* name);
BOOL FreeLibrary(HMODULE library);

// The name and the module must be null: both mean the running program.
HMODULE GetModuleHandleW(const WCHAR* name);
// Returns the length of the executable's path, or 0 when the path and its terminator do not fit.
DWORD GetModuleFileNameW(HMODULE module, WCHAR* buffer, DWORD capacity);
