// Moving the keyboard focus among a form's controls.
#include "lib/wnd.h"

#include "lib/diag.h"
#include "lib/filebase.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>

namespace {

constexpr int CLASS_NAME_UNITS = 100;

DWORD style_of(HWND window)
{
    return GetWindowLongW(window, GWL_STYLE);
}

bool has_class(HWND window, const WCHAR* class_name)
{
    WCHAR name[CLASS_NAME_UNITS] = {};
    GetClassNameW(window, name, CLASS_NAME_UNITS);
    return CFileBase::WStrICmp(name, class_name) == 0;
}

// A single-line edit that holds a number steps it with Up and Down, as a list steps its choice, and leaves
// Left and Right to move on, as a list does: so a game controller, which cannot type, can set it too.
bool holds_number(HWND control)
{
    constexpr int NUMBER_UNITS = 16;
    WCHAR text[NUMBER_UNITS] = {};
    SendMessageW(control, WM_GETTEXT, NUMBER_UNITS, LPARAM(text));
    return CWnd::IsSingleLineEdit(control) && decimal_number(text).has_value();
}

bool uses_left_and_right(HWND control)
{
    return (CWnd::IsSingleLineEdit(control) && !holds_number(control)) || CWnd::IsMultiLineEdit(control);
}

bool uses_up_and_down(HWND control)
{
    return CWnd::IsMultiLineEdit(control) || CWnd::IsListBox(control) || CWnd::IsListView(control) ||
           CWnd::IsComboBox(control) || holds_number(control);
}

// 1 forward, -1 backward, or 0 when the key is left to the focused control.
int direction_of(WPARAM key, HWND focus)
{
    switch (key) {
    case VK_TAB: return 1;
    case VK_RIGHT: return uses_left_and_right(focus) ? 0 : 1;
    case VK_LEFT: return uses_left_and_right(focus) ? 0 : -1;
    case VK_DOWN: return uses_up_and_down(focus) ? 0 : 1;
    case VK_UP: return uses_up_and_down(focus) ? 0 : -1;
    default: return 0;
    }
}

void restyle_push_button(HWND control, DWORD kind)
{
    if (!CWnd::IsPushButton(control))
        return;
    SetWindowLongW(control, GWL_STYLE, (style_of(control) & ~BS_TYPEMASK) | kind);
    InvalidateRect(control, nullptr, true);
}

// The control that takes the focus from entry `start`: that entry's own when no other is enabled.
HWND next_enabled(const HWND* tab_list, int count, int start, int direction)
{
    for (int step = 1; step < count; ++step) {
        const HWND candidate = tab_list[(start + direction * step + count) % count];
        if (!CWnd::IsWindowDisabled(candidate))
            return candidate;
    }
    return tab_list[start];
}

} // namespace

int CWnd::IsPushButton(HWND window)
{
    const DWORD kind = style_of(window) & BS_TYPEMASK;
    return has_class(window, u"BUTTON") && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

int CWnd::IsMultiLineEdit(HWND window)
{
    return has_class(window, u"EDIT") && (style_of(window) & ES_MULTILINE);
}

int CWnd::IsSingleLineEdit(HWND window)
{
    return has_class(window, u"EDIT") && !(style_of(window) & ES_MULTILINE);
}

int CWnd::IsListBox(HWND window)
{
    return has_class(window, u"LISTBOX");
}

int CWnd::IsListView(HWND window)
{
    return has_class(window, u"SysListView32");
}

int CWnd::IsComboBox(HWND window)
{
    return has_class(window, u"COMBOBOX");
}

int CWnd::IsWindowDisabled(HWND window)
{
    return (style_of(window) & WS_DISABLED) != 0;
}

int CWnd::NavigateKeys(const HWND* tab_list, int count, const MSG* msg) const
{
    REQUIRE(msg && tab_list);
    if (count <= 0 || GetActiveWindow() != hwnd || msg->message != WM_KEYDOWN)
        return 0;
    const HWND focus = GetFocus();
    const int direction = direction_of(msg->wParam, focus);
    if (direction == 0)
        return 0;

    HWND target = tab_list[0];
    if (focus != hwnd) {
        const int start = std::find(tab_list, tab_list + count, focus) - tab_list;
        if (start == count)
            return 0;
        target = next_enabled(tab_list, count, start, direction);
    }
    if (target != focus) {
        SetFocus(target);
        restyle_push_button(focus, BS_PUSHBUTTON);
    }
    restyle_push_button(target, BS_DEFPUSHBUTTON);
    return 1;
}
