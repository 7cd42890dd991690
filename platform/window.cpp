/*
 * Carries out window calls by looking the handle up in the window tree and reading or changing the
 * Window found there; an unknown handle yields zero, null, false or an empty result. Showing and
 * enabling are style bits, so they pass through SetWindowLongW, which also invalidates the screen.
 * Foreground and focus changes meet in activate, while GetFocus works the focus out afresh from
 * the active window.
 */
#include "platform/window.h"

#include "platform/text.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_tree.h"

#include <ranges>

namespace {

// Returns whether the bit was set before.
bool set_style_bit(HWND handle, DWORD bit, bool on)
{
    const DWORD style = GetWindowLongW(handle, GWL_STYLE);
    SetWindowLongW(handle, GWL_STYLE, on ? style | bit : style & ~bit);
    return style & bit;
}

// Brings the window's top-level window to the front, with `focus` as its focus when that is given.
bool activate(HWND handle, HWND focus)
{
    Window* top_level = top_level_of(find_window(handle));
    if (!top_level)
        return false;
    // Read before anything changes, because GetFocus derives its answer from the active window and
    // that window's stored focus. With a null `focus` the top-level window keeps the focus it had
    // stored.
    const HWND old_focus = GetFocus();
    if (focus)
        top_level->focus = focus;
    raise_window(top_level->handle);
    if (GetFocus() != old_focus)
        SendMessageW(old_focus, WM_KILLFOCUS, WPARAM(GetFocus()), 0);
    return true;
}

} // namespace

LONG GetWindowLongW(HWND handle, int index)
{
    const Window* window = find_window(handle);
    return window && index == GWL_STYLE ? window->style : 0;
}

LONG SetWindowLongW(HWND handle, int index, LONG value)
{
    const LONG old_value = GetWindowLongW(handle, index);
    // Any index but GWL_STYLE changes nothing and returns 0.
    if (Window* window = find_window(handle); window && index == GWL_STYLE) {
        window->style = value;
        invalidate_screen();
    }
    return old_value;
}

int GetClassNameW(HWND handle, WCHAR* buffer, int capacity)
{
    const Window* window = find_window(handle);
    return copy_text(window ? window->class_name : u"", buffer, capacity);
}

BOOL ShowWindow(HWND window, int command)
{
    return set_style_bit(window, WS_VISIBLE, command != SW_HIDE);
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    return set_style_bit(window, WS_DISABLED, !enable);
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    const Window* window = find_window(handle);
    *rect = window ? window->box_on_screen().rect() : RECT{};
    return window != nullptr;
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    const Window* window = find_window(handle);
    *rect = window ? RECT{0, 0, window->box().width, window->box().height} : RECT{};
    return window != nullptr;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL)
{
    Window* window = find_window(handle);
    if (!window)
        return false;
    // Negative sizes become 0, and the comparison below must come before the old place is
    // overwritten.
    const Box place = {x, y, std::max(width, 0), std::max(height, 0)};
    const bool resized = place.width != window->place.width || place.height != window->place.height;
    window->place = place;
    InvalidateRect(handle, nullptr, true);
    // Sent even when nothing moved. Handlers already see the new place, and since one may destroy
    // the window, `window` is not used from here on. WM_SIZE packs the width low and the height
    // high: 640 by 480 gives 0x01E00280.
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, 0);
    if (resized)
        SendMessageW(handle, WM_SIZE, 0, MAKELONG(WORD(place.width), WORD(place.height)));
    return true;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags)
{
    // Shown before it is raised, since only a visible window can become the active one. The window
    // to insert after is ignored: without SWP_NOZORDER the window goes to the front.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOW);
    if (!(flags & SWP_NOZORDER))
        SetForegroundWindow(window);
    return MoveWindow(window, x, y, width, height, true);
}

BOOL SetForegroundWindow(HWND window)
{
    return activate(window, nullptr);
}

HWND GetActiveWindow()
{
    const Window* window = active_window();
    return window ? window->handle : nullptr;
}

HWND GetFocus()
{
    const Window* window = active_window();
    if (!window)
        return nullptr;
    const Window* focus = find_window(window->focus);
    // A stored focus that is gone or disabled falls back to the top-level window.
    return focus && focus->enabled() ? focus->handle : window->handle;
}

HWND SetFocus(HWND handle)
{
    const HWND old_focus = GetFocus();
    const Window* window = find_window(handle);
    return window && window->enabled() && activate(handle, handle) ? old_focus : nullptr;
}

HWND FindWindowW(const WCHAR* class_name, const WCHAR* title)
{
    // Searched from the end of the list, so the last of several matches wins. Titles must match
    // exactly.
    for (HWND handle : top_level_windows() | std::views::reverse) {
        const Window& window = *find_window(handle);
        if ((!class_name || same_name(window.class_name, class_name)) && (!title || window.text == title))
            return handle;
    }
    return nullptr;
}

HWND GetWindow(HWND handle, UINT relation)
{
    const Window* window = find_window(handle);
    return window && relation == GW_CHILD && !window->children.empty() ? window->children.front() : nullptr;
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL)
{
    Window* window = find_window(handle);
    if (!window)
        return false;
    window->needs_paint = true;
    invalidate_screen();
    return true;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    Window* window = find_window(handle);
    // Cleared as painting starts, so an InvalidateRect during painting asks for another round.
    if (window)
        window->needs_paint = false;
    GetClientRect(handle, &paint->rcPaint);
    return paint->hdc = window ? HDC(handle) : nullptr;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*)
{
    return find_window(window) != nullptr;
}

// There is one background and one font, so their handles need only differ from null and from each other.
HGDIOBJ GetStockObject(int index)
{
    // The added 1 keeps WHITE_BRUSH, which is 0, from looking like null; SYSTEM_FONT becomes 14.
    return index == WHITE_BRUSH || index == SYSTEM_FONT ? HGDIOBJ(UINT_PTR(index) + 1) : nullptr;
}
