#include "app/life_cycle.h"

#include "app/backup_writer.h"
#include "app/full_screen.h"
#include "app/gbaconfig.h"
#include "app/mainform.h"
#include "app/screenpad.h"
#include "core/host.h"
#include "cpu/tarn_port.h"
#include "lib/diag.h"
#include "lib/encoder.h"
#include "lib/logwindow.h"
#include "lib/mem.h"
#include "lib/taskmgr.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int TASK_SLOTS = 128;

int g_loop_running;

// One line for each text, which may end with a line break of its own or none.
void WriteToStandardError(std::u16string_view text)
{
    while (text.ends_with(u'\n') || text.ends_with(u'\r'))
        text.remove_suffix(1);
    const auto is_break = [](char c) { return c == '\n' || c == '\r'; };
    std::string line = to_utf8(text);
    std::ranges::replace_if(line, is_break, ' ');
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

int StartUp()
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_UPDOWN_CLASS |
                                                           ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    InitGlobals();
    g_debug_callback = LogToWindowA;
    cache_functions_load();
    CWnd::RegisterWndClass();
    g_task_mgr.Init(TASK_SLOTS);
    AddBackupWriter();

    g_main_form.PrepareCreate();
    g_main_form.SetText(u"window");
    return g_main_form.Create();
}

int ShutDown()
{
    g_main_form.Teardown();
    cache_functions_free();
    g_task_mgr.Destroy();
    return CleanupGlobals();
}

int InitGlobals()
{
    g_loop_running = 1;
    g_a_held = g_b_held = 0;
    g_state_loaded = 0;
    g_direct_draw.Init();
    CDirectDraw::LoadDDraw();
    g_screen_pad.Init();
    g_config.Init();
    g_saved_config.Init();
    return 1;
}

int CleanupGlobals()
{
    // The library goes only after everything that was made from it.
    g_direct_draw.Destroy();
    CDirectDraw::FreeDDraw();
    g_screen_pad.Destroy();
    g_main_form.Teardown();
    g_config.Destroy();
    g_saved_config.Destroy();
    return 1;
}

int PumpMessages()
{
    // Once a game is due to start, the stack is unwinding and the messages are left for that game.
    MSG msg;
    while (!g_main_form.IsGameDue() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (g_main_form.hwnd && g_main_form.PreTranslate(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    g_task_mgr.RunOnce();
    return 1;
}

int RunMessageLoop()
{
    g_loop_running = 1;
    do {
        PumpMessages();
        Sleep(1);
    } while (g_loop_running);
    return 1;
}

int StopMessageLoop()
{
    g_loop_running = 0;
    return 1;
}

int LogToWindowA(const char* text)
{
    CTextBuffer line;
    // As much as still fits, with its terminator, when every byte has become a UTF-16 unit.
    line.Write(text, strnlen(text, line.GetMaxSizeW() - 1));
    line.Putc(0);
    GbToUnicodeInPlace(&line);
    LogToWindowW(line.TextW());
    return 1;
}

int LogToWindowW(const WCHAR* text)
{
    if (g_log_window.SendText(text))
        return 1;
    WriteToStandardError(text);
    return 0;
}
