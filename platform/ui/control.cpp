/*
 * Sorts a control's messages: while it is enabled, a key or left-button message goes to the
 * matching virtual handler and is followed by a redraw, and the rest falls to Window::receive.
 */
#include "platform/ui/control.h"

#include "platform/ui/screen.h"

namespace {

POINT pointer_position(LPARAM lparam)
{
    // The signed casts keep points left of or above the control negative: x = -3 arrives as 0xFFFD
    // and would otherwise read as 65533.
    return {std::int16_t(LOWORD(lparam)), std::int16_t(HIWORD(lparam))};
}

} // namespace

LRESULT Control::receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!enabled())
        return Window::receive(message, wparam, lparam);
    switch (message) {
    case WM_KEYDOWN:
        on_key(int(wparam));
        // The soft keys work wherever the focus is.
        Window::receive(message, wparam, lparam);
        break;
    case WM_LBUTTONDOWN:
        SetFocus(handle);
        on_press(pointer_position(lparam));
        break;
    case WM_LBUTTONUP: on_release(pointer_position(lparam)); break;
    default: return Window::receive(message, wparam, lparam);
    }
    invalidate_screen();
    return 0;
}

ControlState Control::state() const
{
    if (!enabled())
        return ControlState::Disabled;
    return GetFocus() == handle ? ControlState::Focused : ControlState::Normal;
}

void Control::notify_parent(WORD code) const
{
    SendMessageW(parent, WM_COMMAND, MAKELONG(id, code), LPARAM(handle));
}
