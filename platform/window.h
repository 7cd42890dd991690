// Windows: their classes, life, styles, places on the screen, the keyboard focus and painting.
// A window has no frame, so its client area is all of it.
#pragma once

#include "platform/message.h"
#include "platform/types.h"

#include <climits>

using ATOM = WORD;
using HGDIOBJ = struct StockHandle*;
using HBRUSH = HGDIOBJ;
using HDC = struct DrawingHandle*;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HANDLE hIcon;
    HANDLE hCursor;
    HBRUSH hbrBackground;
    const WCHAR* lpszMenuName;
    const WCHAR* lpszClassName;
};

constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;

// As a position or size: a top-level window fills the screen below the caption, a child is empty.
constexpr int CW_USEDEFAULT = INT_MIN;

// Returns 0 when the name is taken.
ATOM RegisterClassW(const WNDCLASSW* window_class);

// The window gets WM_CREATE before this returns. For a child, `menu` is its id.
HWND CreateWindowExW(DWORD ex_style, const WCHAR* class_name, const WCHAR* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);
// Its children and its menu bar go with it.
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

constexpr int GWL_STYLE = -16;

LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
int GetClassNameW(HWND window, WCHAR* buffer, int capacity);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// These two return whether the window was visible, or disabled, before.
BOOL ShowWindow(HWND window, int command);
BOOL EnableWindow(HWND window, BOOL enable);

constexpr HWND HWND_TOP = nullptr;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
// A child's place is relative to its parent. A change of size sends WM_SIZE.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);

// The active window is the frontmost visible top-level one; the focus is on it or on one of its children.
BOOL SetForegroundWindow(HWND window);
HWND GetActiveWindow();
HWND GetFocus();
HWND SetFocus(HWND window);

constexpr UINT GW_CHILD = 5;

// Among the top-level windows. A null name or title matches any.
HWND FindWindowW(const WCHAR* class_name, const WCHAR* title);
HWND GetWindow(HWND window, UINT relation);

struct PAINTSTRUCT {
    HDC hdc;
    RECT rcPaint;
};

constexpr int WHITE_BRUSH = 0;
constexpr int SYSTEM_FONT = 13;

// The platform draws backgrounds and controls itself; BeginPaint only answers the request.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HGDIOBJ GetStockObject(int index);
