// Window classes, the making of a window from one, and what a window does by default.
#include "platform/controls.h"
#include "platform/text.h"
#include "platform/ui/control.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/screen.h"
#include "platform/window.h"

#include <functional>

namespace {

// A window of a class that the program has registered.
class ProgramWindow : public Window {
public:
    explicit ProgramWindow(WNDPROC procedure) : procedure(procedure) {}

    LRESULT receive(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        return procedure(handle, message, wparam, lparam);
    }

private:
    WNDPROC procedure;
};

// Built-in controls and program classes differ only in `make`, so CreateWindowExW treats them
// alike.
struct WindowClass {
    std::u16string name;
    std::function<std::shared_ptr<Window>()> make;
};

std::vector<WindowClass> classes = {
    {u"BUTTON", make_button},
    {u"STATIC", make_static_text},
    {u"EDIT", make_edit_box},
    {u"COMBOBOX", make_combo_box},
};

// The result points into a vector that RegisterClassW grows, so it is good only until the next
// registration.
const WindowClass* find_class(const WCHAR* name)
{
    for (const WindowClass& candidate : classes) {
        if (same_name(candidate.name, text_or_empty(name)))
            return &candidate;
    }
    return nullptr;
}

// Each part is replaced on its own: {CW_USEDEFAULT, 10, 200, CW_USEDEFAULT} with defaults {0, 20,
// 320, 300} gives {0, 10, 200, 300}.
Box with_defaults(Box asked, Box defaults)
{
    for (int Box::*part : {&Box::x, &Box::y, &Box::width, &Box::height}) {
        if (asked.*part == CW_USEDEFAULT)
            asked.*part = defaults.*part;
    }
    return asked;
}

} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* request)
{
    return request && request->dwSize == sizeof *request;
}

ATOM RegisterClassW(const WNDCLASSW* window_class)
{
    if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc ||
        find_class(window_class->lpszClassName))
        return 0;
    // Copied out so that the lambda captures the procedure and not a pointer to the caller's
    // structure, which may be gone when a window is made.
    const WNDPROC procedure = window_class->lpfnWndProc;
    classes.push_back(
        {window_class->lpszClassName, [=] { return std::make_shared<ProgramWindow>(procedure); }});
    // The built-in classes count too, so the first registered class gets 5.
    return ATOM(classes.size());
}

HWND CreateWindowExW(DWORD, const WCHAR* class_name, const WCHAR* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE, void*)
{
    const WindowClass* window_class = find_class(class_name);
    const bool is_child = style & WS_CHILD;
    if (!window_class || (is_child && !find_window(parent)))
        return nullptr;

    const std::shared_ptr<Window> window = window_class->make();
    // The last use of `window_class`; a WM_CREATE handler may register classes and so move the
    // table.
    window->class_name = window_class->name;
    window->text = text_or_empty(title);
    window->style = style;
    window->parent = is_child ? parent : nullptr;
    window->id = is_child ? WORD(UINT_PTR(menu)) : 0;
    window->place = with_defaults({x, y, width, height}, is_child ? Box{} : fitted_place(*window));

    // The window joins the tree before WM_CREATE, so the handler can already use its handle. A
    // top-level window waits at the back and comes forward only after that message, if it is
    // visible.
    const HWND handle = add_window(window);
    if (!is_child)
        stack_at_back(handle);
    SendMessageW(handle, WM_CREATE, 0, 0);
    if (!is_child && window->visible())
        SetForegroundWindow(handle);
    // The handler may have destroyed the window. The shared pointer keeps the object readable
    // until here, but the caller must get null for a handle that no longer exists.
    return find_window(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window)
{
    // Looked up first, as after the removal the answer would be lost.
    const bool exists = find_window(window);
    remove_window(window);
    return exists;
}

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    Window* window = find_window(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_SETTEXT:
        window->text = text_or_empty(reinterpret_cast<const WCHAR*>(lparam));
        invalidate_screen();
        return true;
    case WM_GETTEXT: return copy_text(window->text, reinterpret_cast<WCHAR*>(lparam), int(wparam));
    // A soft key gets this far only when a keyboard hook has posted it on.
    case WM_KEYDOWN: menu_bar_takes({.kind = InputEvent::KeyDown, .key = int(wparam)}); return 0;
    // A program that keeps WM_CLOSE from reaching this default keeps its window open. `window`
    // must not be used after the call.
    case WM_CLOSE: DestroyWindow(handle); return 0;
    default: return 0;
    }
}
