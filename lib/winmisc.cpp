#include "lib/winmisc.h"

#include "lib/diag.h"
#include "lib/mem.h"
#include "lib/menu.h"
#include "platform/dialogs.h"
#include "platform/module.h"
#include "platform/shell.h"
#include "platform/window.h"

#include <algorithm>
#include <string_view>

namespace {

HMODULE g_hook_library;
HHOOK g_hook;
decltype(&SetWindowsHookExW) g_set_windows_hook_ex;
decltype(&CallNextHookEx) g_call_next_hook_ex;
decltype(&UnhookWindowsHookEx) g_unhook_windows_hook_ex;

template <class Function>
bool look_up(Function*& function, const WCHAR* name)
{
    function = reinterpret_cast<Function*>(GetProcAddressW(g_hook_library, name));
    return function != nullptr;
}

} // namespace

int OpenFileDialog(HWND owner, CFileBase* file, const WCHAR* filter)
{
    REQUIRE(file && filter);
    file->SetSize(0);

    WCHAR path[MAX_PATH] = {};
    OPENFILENAMEW request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH;
    const BOOL chosen = GetOpenFileNameW(&request);

    file->PutStrW(path);
    file->PutcW(0);
    return chosen;
}

int GetExeDir(CMem* mem)
{
    REQUIRE(mem);
    mem->SetSize(0);
    WCHAR* path = mem->GetRawBufW();
    const DWORD length = GetModuleFileNameW(nullptr, path, mem->GetMaxSizeW());
    const size_t separator = std::u16string_view(path, length).find_last_of(u"/\\");
    if (separator != std::u16string_view::npos)
        mem->EndTextW(separator);
    return 1;
}

int GetScreenSize(int* width, int* height)
{
    REQUIRE(width && height);
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
    return 1;
}

int CreateMenuBar(HWND hwnd, const CMenu* menu)
{
    REQUIRE(menu);
    SHMENUBARINFO info = {};
    info.cbSize = sizeof info;
    info.hwndParent = hwnd;
    info.dwFlags = SHCMBF_HMENU;
    info.hMenu = menu->hmenu;
    info.hInstRes = GetModuleHandleW(nullptr);
    SHCreateMenuBar(&info);
    const HWND hwnd_cb = info.hwndMB;
    REQUIRE(hwnd_cb);

    RECT window = {};
    RECT bar = {};
    GetWindowRect(hwnd, &window);
    GetWindowRect(hwnd_cb, &bar);
    const int top = std::max(window.top, GetSystemMetrics(SM_CYCAPTION));
    const int bottom = std::min(window.bottom, bar.top);
    MoveWindow(hwnd, window.left, top, window.right - window.left, bottom - top, true);
    return 1;
}

int IsKeyDown(int vk)
{
    return GetAsyncKeyState(vk) < 0;
}

int HookKeyboard(HINSTANCE instance, HOOKPROC proc)
{
    g_set_windows_hook_ex = nullptr;
    g_call_next_hook_ex = nullptr;
    g_unhook_windows_hook_ex = nullptr;
    g_hook_library = LoadLibraryW(u"coredll.dll");
    if (!g_hook_library || !look_up(g_set_windows_hook_ex, u"SetWindowsHookExW"))
        return 0;

    constexpr DWORD ALL_THREADS = 0;
    g_hook = g_set_windows_hook_ex(WH_KEYBOARD_LL, proc, instance, ALL_THREADS);
    return g_hook && look_up(g_call_next_hook_ex, u"CallNextHookEx") &&
           look_up(g_unhook_windows_hook_ex, u"UnhookWindowsHookEx");
}

int UnhookKeyboard()
{
    if (g_hook && g_unhook_windows_hook_ex)
        g_unhook_windows_hook_ex(g_hook);
    g_hook = nullptr;
    if (g_hook_library)
        FreeLibrary(g_hook_library);
    g_hook_library = nullptr;
    return 1;
}
