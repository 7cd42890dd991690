#include "app/full_screen.h"

#include "app/audio_output.h"
#include "app/frame_output.h"
#include "app/gbaconfig.h"
#include "app/life_cycle.h"
#include "app/mainform.h"
#include "app/screenpad.h"
#include "lib/diag.h"
#include "lib/winmisc.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/module.h"
#include "platform/shell.h"

CDirectDraw g_direct_draw;

namespace {

constexpr int SETTLING_PASSES = 30;

bool entering;

void CoverScreen(HWND window)
{
    int width, height;
    GetScreenSize(&width, &height);
    SHFullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    g_main_form.hwnd_menu_bar = SHFindMenuBar(window);
    ShowWindow(g_main_form.hwnd_menu_bar, SW_HIDE);
    SetWindowPos(window, HWND_TOP, 0, 0, width, height, SWP_SHOWWINDOW | SWP_NOZORDER);
    SetForegroundWindow(window);
}

// Puts the window back between the caption and the menu bar.
void UncoverScreen(HWND window)
{
    SHFullScreen(window, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
    if (!g_main_form.hwnd_menu_bar) {
        CreateMenuBar(window, g_main_form.menu_bar);
        return;
    }
    int width, height;
    GetScreenSize(&width, &height);
    RECT bar = {};
    GetWindowRect(g_main_form.hwnd_menu_bar, &bar);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    MoveWindow(window, 0, caption, width, height - (bar.bottom - bar.top) - caption, true);
    ShowWindow(g_main_form.hwnd_menu_bar, SW_SHOW);
}

// The shell's answers to the resize are served before the screen is taken: afterwards they would pause.
void LetShellSettle()
{
    entering = true;
    for (int pass = 0; pass < SETTLING_PASSES; ++pass) {
        PumpMessages();
        Sleep(1);
    }
    entering = false;
}

void TakeScreen(HWND window)
{
    g_direct_draw.Create(window);
    g_direct_draw.ClearBackBuffer();
    g_direct_draw.Flip();

    // Frames go straight to the surface, which leaves the back buffer free to hold the scale table.
    if (g_config.scale == SCALE_STRETCH)
        BuildStretchTable(g_direct_draw.back_buffer);
    else if (g_config.scale == SCALE_FIT)
        BuildFitTable(g_direct_draw.back_buffer);
    g_screen_pad.Layout(g_config.Direction(), g_direct_draw.GetWidth(), g_direct_draw.GetHeight());
}

} // namespace

int EnterFullScreen()
{
    REQUIRE(g_main_form.hwnd);
    if (entering)
        return 0;
    RemoveKeyHook();
    InstallKeyHook();
    OpenSound();
    CoverScreen(g_main_form.hwnd);
    LetShellSettle();
    TakeScreen(g_main_form.hwnd);
    g_main_form.ReleaseLiftedButtons();
    return 1;
}

int LeaveFullScreen()
{
    REQUIRE(g_main_form.hwnd);
    CloseSound();
    RemoveKeyHook();
    // Before the window changes size, which in full screen would pause.
    g_direct_draw.Release();
    UncoverScreen(g_main_form.hwnd);
    return 1;
}

int PauseEmulation()
{
    LeaveFullScreen();
    return RunMessageLoop();
}

int InstallKeyHook()
{
    if (g_config.use_kb_hook)
        HookKeyboard(GetModuleHandleW(nullptr), KeyboardHookProc);
    return 1;
}

int RemoveKeyHook()
{
    return UnhookKeyboard();
}

LRESULT KeyboardHookProc(int, WPARAM message, LPARAM key_record)
{
    constexpr LPARAM REPEAT_COUNT = 1;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (down || message == WM_KEYUP || message == WM_SYSKEYUP) {
        const DWORD key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(key_record)->vkCode;
        PostMessageW(g_main_form.hwnd, down ? WM_KEYDOWN : WM_KEYUP, key, REPEAT_COUNT);
    }
    return 1;
}
