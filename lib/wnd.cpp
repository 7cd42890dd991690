#include "lib/wnd.h"

#include "lib/diag.h"
#include "lib/wndmap.h"
#include "platform/module.h"
#include "platform/wide_format.h"

#include <cstdarg>
#include <cstdint>

namespace {

constexpr int FIRST_CTRL_ID = 1000;
constexpr int FORMAT_UNITS = 2048;

int g_ctrl_id = FIRST_CTRL_ID;

} // namespace

LRESULT GlobalWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    CWnd* window = wnd_map.Find(hwnd);
    if (!window) {
        REQUIRE(wnd_map.temp_ptr);
        window = wnd_map.temp_ptr;
        wnd_map.Add(hwnd, window);
        window->hwnd = hwnd;
        wnd_map.SetTempWnd(nullptr);
    }
    return window->WndProc(message, wparam, lparam);
}

int CWnd::RegisterWndClass()
{
    WNDCLASSW window_class = {};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = GlobalWndProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    window_class.lpszClassName = DEF_WND_CLASS;
    return RegisterClassW(&window_class);
}

int CWnd::NextCtrlId()
{
    return g_ctrl_id++;
}

int CWnd::Clear()
{
    id = 0;
    hwnd = nullptr;
    wnd_create = nullptr;
    ref_width = ref_height = 0;
    msg_state = MsgState::Normal;
    return 1;
}

int CWnd::PrepareCreate()
{
    Clear();
    wnd_create = NewTraced<WndCreate>("WndCreate");
    REQUIRE(this->wnd_create);
    wnd_create->instance = GetModuleHandleW(nullptr);
    wnd_create->id = NextCtrlId();
    return 1;
}

int CWnd::SetParentHwnd(HWND parent)
{
    REQUIRE(this->wnd_create);
    wnd_create->parent = parent;
    return 1;
}

int CWnd::CreateFromRecord(HWND parent, HMENU child_id)
{
    // A copy, because a handler that runs during the creation may destroy the window and its record.
    const WndCreate record = *wnd_create;
    hwnd = CreateWindowExW(record.ex_style, record.class_name, record.title, record.style, record.x, record.y,
                           record.cx, record.cy, parent, child_id, record.instance, nullptr);
    REQUIRE(this->hwnd);
    id = record.id;
    return 1;
}

int CWnd::Create()
{
    REQUIRE(this->hwnd == NULL);
    REQUIRE(this->wnd_create);
    wnd_map.SetTempWnd(this);
    const int created = CreateFromRecord(nullptr, nullptr);
    // A refused window gets no message to end the binding, and must not adopt the next stranger.
    wnd_map.SetTempWnd(nullptr);
    return created;
}

int CWnd::CreateChild(const WCHAR* class_name)
{
    REQUIRE(this->hwnd == NULL);
    REQUIRE(this->wnd_create);
    wnd_create->class_name = class_name;
    return CreateFromRecord(wnd_create->parent, reinterpret_cast<HMENU>(wnd_create->id));
}

int CWnd::Close()
{
    return hwnd && PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

int CWnd::Destroy()
{
    DeleteTraced(wnd_create);
    if (const HWND window = hwnd) {
        DestroyWindow(window);
        wnd_map.Remove(window);
    }
    return Clear();
}

LRESULT CWnd::WndProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (msg_state != MsgState::Normal)
        return DefWindowProcW(hwnd, message, wparam, lparam);

    if (message == WM_CLOSE) {
        msg_state = MsgState::Closing;
        OnClose(wparam, lparam);
        msg_state = MsgState::Normal;
        return 1;
    }
    if (message == WM_CREATE) {
        msg_state = MsgState::Creating;
        OnCreate(wparam, lparam);
        msg_state = MsgState::Normal;
    } else {
        CallHandler(message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void CWnd::CallHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    static constexpr struct {
        UINT message;
        int (CWnd::*handler)(WPARAM, LPARAM);
    } HANDLERS[] = {
        {WM_PAINT, &CWnd::OnPaint},
        {WM_SIZE, &CWnd::OnSize},
        {WM_COMMAND, &CWnd::OnCommand},
        {WM_NOTIFY, &CWnd::OnNotify},
        {WM_LBUTTONDOWN, &CWnd::OnLButtonDown},
        {WM_LBUTTONUP, &CWnd::OnLButtonUp},
        {WM_RBUTTONDOWN, &CWnd::OnRButtonDown},
        {WM_RBUTTONUP, &CWnd::OnRButtonUp},
        {WM_HSCROLL, &CWnd::OnScroll},
        {WM_VSCROLL, &CWnd::OnScroll},
        {WM_MOUSEMOVE, &CWnd::OnMouseMove},
        {WM_CHAR, &CWnd::OnChar},
        {WM_KEYDOWN, &CWnd::OnKeyDown},
        {WM_KEYUP, &CWnd::OnKeyUp},
        {WM_WINDOWPOSCHANGED, &CWnd::OnWindowPosChanged},
        {WM_USER_101, &CWnd::OnUser101},
    };
    for (const auto& entry : HANDLERS) {
        if (entry.message == message)
            (this->*entry.handler)(wparam, lparam);
    }
}

int CWnd::OnPaint(WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return 1;
}

int CWnd::SetText(const WCHAR* text)
{
    REQUIRE(this->wnd_create);
    wnd_create->title = text;
    if (hwnd)
        SendMessageW(hwnd, WM_SETTEXT, 0, LPARAM(text));
    return 1;
}

int CWnd::SetTextFormat(const WCHAR* format, ...)
{
    WCHAR text[FORMAT_UNITS];
    va_list arguments;
    va_start(arguments, format);
    wvsprintfW(text, FORMAT_UNITS, format, arguments);
    va_end(arguments);
    SendMessageW(hwnd, WM_SETTEXT, 0, LPARAM(text));
    return 1;
}

int CWnd::GetText(WCHAR* buffer, int max_units) const
{
    return max_units > 0 ? SendMessageW(hwnd, WM_GETTEXT, max_units, LPARAM(buffer)) : 0;
}

DWORD CWnd::GetStyle() const
{
    if (hwnd)
        return GetWindowLongW(hwnd, GWL_STYLE);
    REQUIRE(this->wnd_create);
    return wnd_create->style;
}

int CWnd::SetStyle(DWORD style)
{
    REQUIRE(this->wnd_create);
    wnd_create->style = style;
    if (hwnd)
        SetWindowLongW(hwnd, GWL_STYLE, style);
    return 1;
}

int CWnd::SetStockFont(int index)
{
    constexpr LPARAM REDRAW = 1;
    SendMessageW(hwnd, WM_SETFONT, WPARAM(GetStockObject(index)), REDRAW);
    return 1;
}

int CWnd::SetRefSize(int width, int height)
{
    ref_width = width;
    ref_height = height;
    return 1;
}

int CWnd::ScaleRect(RECT* vr) const
{
    REQUIRE(vr);
    RECT client = {};
    GetClientRect(hwnd, &client);
    const int64_t width = client.right - client.left;
    const int64_t height = client.bottom - client.top;
    if (width == 0 || height == 0 || ref_width == 0 || ref_height == 0)
        return 0;
    vr->left = vr->left * width / ref_width;
    vr->top = vr->top * height / ref_height;
    vr->right = vr->right * width / ref_width;
    vr->bottom = vr->bottom * height / ref_height;
    return 1;
}

int CWnd::PlaceChild(CWnd* child, int x, int y, int width, int height) const
{
    REQUIRE(child);
    RECT rect = {x, y, x + width, y + height};
    ScaleRect(&rect);
    return MoveWindow(child->hwnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
}
