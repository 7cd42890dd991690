#include "platform/ui/window_tree.h"

#include "platform/ui/handle_table.h"
#include "platform/ui/look.h"
#include "platform/ui/screen.h"

#include <ranges>

namespace {

constexpr auto windows = HandleTable<HWND, Window>::instance;

std::vector<HWND>& stack()
{
    // Like the handle table, it outlives the program's static objects.
    static auto& handles = *new std::vector<HWND>;
    return handles;
}

Window* window_within(Window* window, POINT point)
{
    if (!window || !window->visible() || !window->takes_pointer() || !window->box_on_screen().contains(point))
        return nullptr;
    for (HWND child : window->children | std::views::reverse) {
        if (Window* found = window_within(find_window(child), point))
            return found;
    }
    return window;
}

} // namespace

LRESULT Window::receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcW(handle, message, wparam, lparam);
}

Box Window::box_on_screen() const
{
    const Window* outer = find_window(parent);
    const Box origin = outer ? outer->box_on_screen() : Box{};
    return box().moved(origin.x, origin.y);
}

Window* find_window(HWND handle)
{
    return hold_window(handle).get();
}

std::shared_ptr<Window> hold_window(HWND handle)
{
    return windows().find(handle);
}

HWND add_window(std::shared_ptr<Window> window)
{
    window->handle = windows().add(window);
    if (Window* parent = find_window(window->parent))
        parent->children.push_back(window->handle);
    invalidate_screen();
    return window->handle;
}

void remove_window(HWND handle)
{
    const std::shared_ptr<Window> window = hold_window(handle);
    if (!window)
        return;
    windows().remove(handle);
    std::erase(stack(), handle);
    if (Window* parent = find_window(window->parent))
        std::erase(parent->children, handle);
    for (HWND child : window->children)
        remove_window(child);
    remove_window(window->menu_bar);
    invalidate_screen();
}

void remove_all_windows()
{
    windows().clear();
    stack().clear();
}

const std::vector<HWND>& top_level_windows()
{
    return stack();
}

void stack_at_back(HWND handle)
{
    stack().insert(stack().begin(), handle);
}

void raise_window(HWND handle)
{
    if (std::erase(stack(), handle))
        stack().push_back(handle);
    invalidate_screen();
}

Window* main_window()
{
    return stack().empty() ? nullptr : find_window(std::ranges::min(stack()));
}

Window* active_window()
{
    for (HWND handle : stack() | std::views::reverse) {
        if (Window* window = find_window(handle); window->visible())
            return window;
    }
    return nullptr;
}

Window* top_level_of(Window* window)
{
    while (window && window->parent)
        window = find_window(window->parent);
    return window;
}

Window* window_at(POINT point)
{
    Window* window = active_window();
    if (!window)
        return nullptr;
    Window* bar = window_within(find_window(window->menu_bar), point);
    return bar ? bar : window_within(window, point);
}

Box fitted_place(const Window& window)
{
    Box place = screen_box();
    if (window.full_screen)
        return place;
    place.cut_top(caption_box().height);
    if (find_window(window.menu_bar))
        place.cut_bottom(menu_bar_box().height);
    return place;
}
