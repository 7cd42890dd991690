// The switch between playing, with the whole screen, the sound and the keyboard hook, and the window with its
// menus. Every setting takes effect on the way in.
#pragma once

#include "lib/directdraw.h"
#include "platform/types.h"

extern CDirectDraw g_direct_draw;

inline bool IsFullScreen()
{
    return g_direct_draw.HasBackBuffer();
}

// Entering pumps messages; a call made by one of them is refused.
int EnterFullScreen();
int LeaveFullScreen();

// Returns when the game is resumed, or has been ended for another.
int PauseEmulation();

// The hook brings every key to the main window. It is installed only if the setting `use_kb_hook` asks.
int InstallKeyHook();
int RemoveKeyHook();
LRESULT KeyboardHookProc(int code, WPARAM message, LPARAM key_record);
