// The scalar types, handles and rectangles that every platform service is declared in.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned;
using WCHAR = char16_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Handles are opaque. Every service checks the ones it is given, and refuses a stale one.
using HANDLE = struct ObjectHandle*;
using HMODULE = struct ModuleHandle*;
using HINSTANCE = HMODULE;
using HWND = struct WindowHandle*;
using HMENU = struct MenuHandle*;

// In UTF-16 units, the terminator included.
constexpr int MAX_PATH = 260;

struct POINT {
    LONG x, y;
};

// The right and bottom edges lie just outside.
struct RECT {
    LONG left, top, right, bottom;
};

constexpr WORD LOWORD(DWORD value)
{
    return WORD(value);
}

constexpr WORD HIWORD(DWORD value)
{
    return WORD(value >> 16);
}

constexpr DWORD MAKELONG(WORD low, WORD high)
{
    return low | DWORD(high) << 16;
}
