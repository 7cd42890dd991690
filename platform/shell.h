// What surrounds a window: the screen, the caption strip at its top and the menu bar at its bottom.
#pragma once

#include "platform/types.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;

// The metrics follow the size of the desktop window. When that changes, every top-level window is fitted
// to the new screen and gets WM_SIZE.
int GetSystemMetrics(int index);

constexpr DWORD SHCMBF_HMENU = 0x10;

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    HMENU hMenu; // its first two entries are the left and right soft keys, F1 and F2
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // receives the bar's window
    DWORD reserved;
};

// The bar shows while its owner is the active window, and posts WM_COMMAND to it. It replaces any bar that
// the owner had.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
HWND SHFindMenuBar(HWND owner);

// The caption strip is the task bar; there is no input-panel button and no start icon.
constexpr DWORD SHFS_SHOWTASKBAR = 0x01;
constexpr DWORD SHFS_HIDETASKBAR = 0x02;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x04;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x08;
constexpr DWORD SHFS_SHOWSTARTICON = 0x10;
constexpr DWORD SHFS_HIDESTARTICON = 0x20;

BOOL SHFullScreen(HWND window, DWORD flags);
