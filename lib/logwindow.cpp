#include "lib/logwindow.h"

#include "lib/wnd.h"

constinit CLogWindow g_log_window;

int CLogWindow::Find()
{
    const HWND viewer = FindWindowW(DEF_WND_CLASS, u"[LOG window]");
    hwnd_log = viewer ? GetWindow(viewer, GW_CHILD) : nullptr;
    return viewer != nullptr;
}

int CLogWindow::SendChar(WCHAR unit) const
{
    if (!hwnd_log)
        return 0;
    constexpr LPARAM REPEAT_COUNT = 1;
    SendMessageW(hwnd_log, WM_CHAR, unit, REPEAT_COUNT);
    return 1;
}

int CLogWindow::SendText(const WCHAR* text)
{
    Find();
    if (!hwnd_log)
        return 0;
    for (; *text; ++text)
        SendChar(*text);
    return 1;
}
