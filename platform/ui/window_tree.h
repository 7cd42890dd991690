// The objects behind window handles, and how they are stacked and nested.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/window.h"

#include <string>

class Window {
public:
    virtual ~Window() = default;

    // The window procedure.
    virtual LRESULT receive(UINT message, WPARAM wparam, LPARAM lparam);
    virtual void draw(Canvas&) const {}
    // Relative to the parent.
    virtual Box box() const { return place; }
    virtual bool takes_pointer() const { return true; }
    virtual bool takes_key_repeats() const { return false; }

    Box box_on_screen() const;
    bool visible() const { return style & WS_VISIBLE; }
    bool enabled() const { return !(style & WS_DISABLED); }

    HWND handle = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children;
    std::u16string class_name;
    std::u16string text;
    DWORD style = 0;
    WORD id = 0;
    Box place;

    // Of a top-level window only.
    HWND menu_bar = nullptr;
    HWND focus = nullptr;
    bool full_screen = false;
    bool needs_paint = true;
};

// A handler may destroy any window: look a window up again after sending a message, or hold it meanwhile.
Window* find_window(HWND handle);
std::shared_ptr<Window> hold_window(HWND handle);

// Gives the window its handle, and enters it among its parent's children when it has a parent.
HWND add_window(std::shared_ptr<Window> window);
void remove_window(HWND handle);
void remove_all_windows();

// Back to front.
const std::vector<HWND>& top_level_windows();
void stack_at_back(HWND handle);
void raise_window(HWND handle);

Window* main_window();
Window* active_window();
Window* top_level_of(Window* window);

// The window that a touch at this point of the screen is for.
Window* window_at(POINT point);

// Where a top-level window belongs on the screen as it is now.
Box fitted_place(const Window& window);
