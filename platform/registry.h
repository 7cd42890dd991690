// The registry, which holds no keys on this system.
#pragma once

#include "platform/types.h"

// A type of its own, so that a plain integer or another kind of handle does not convert to a key
// unnoticed.
enum class HKEY : DWORD {};

constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002};
constexpr DWORD KEY_READ = 0x20019;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;

// Always fails, and leaves `key` unwritten.
LONG RegOpenKeyExW(HKEY parent, const WCHAR* name, DWORD options, DWORD access, HKEY* key);
LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);
