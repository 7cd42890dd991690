// Window messages and the thread's one queue of them.
#pragma once

#include "platform/types.h"

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_SIZE = 0x0005; // lParam: the client width and height
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_KEYDOWN = 0x0100; // wParam: the virtual-key code
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_COMMAND = 0x0111; // wParam: the id, and in the high half a control's notification code
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200; // lParam of the pointer messages: x and y in the client area
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_USER = 0x0400;

// Closing the desktop window, SIGINT, SIGTERM and SIGHUP each cancel any open menu, file dialog or message
// box and post WM_CLOSE to the main window, the oldest top-level one. For a signal this is its wParam:
// nobody is there to answer a question.
constexpr WPARAM CLOSED_BY_SIGNAL = 1;

constexpr UINT PM_REMOVE = 1;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Takes the next message of any window: the filters must be null and 0, and `flags` PM_REMOVE.
// This is also where input is read, menus are worked, the screen is redrawn and played sound is marked done.
// No window procedure runs inside it.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT flags);

// Posts the WM_CHAR of a WM_KEYDOWN whose key types a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
