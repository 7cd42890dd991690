#include "platform/ui/input.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/ui/controller_navigation.h"
#include "platform/ui/key_state.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/popup.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_tree.h"

#include <map>
#include <utility>

namespace {

// A press can arrive just before a frame is shown, so only the second frame after it has surely seen it.
constexpr unsigned SHORTEST_PRESS_FRAMES = 2;
// A release that was held back is closely followed by the next press, and two taps would merge into one.
constexpr unsigned SHORTEST_GAP_FRAMES = 1;
constexpr DWORD LONGEST_DELAY_MS = 500;

constexpr int POLLS_UNTIL_IDLE = 100;

// Pointer events carry no key, so this is where their changes are recorded.
constexpr int POINTER_KEY = 0;

struct Moment {
    unsigned frame;
    DWORD time;
};

std::map<int, Moment> last_changes;
std::optional<InputEvent> next_event;
int empty_polls;
// The window that took the left button's press gets its release, wherever the pointer is by then.
HWND pointer_owner;

void record_change(int key)
{
    last_changes[key] = {surface_frames_shown(), timeGetTime()};
}

// The frames for which the game must have seen a key as it is, before this event may change it.
unsigned frames_needed_before(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::KeyUp:
    case InputEvent::LeftUp: return SHORTEST_PRESS_FRAMES;
    case InputEvent::KeyDown:
    case InputEvent::LeftDown: return SHORTEST_GAP_FRAMES;
    default: return 0;
    }
}

bool is_early(const InputEvent& event)
{
    if (!screen_is_taken() || top_popup() || !last_changes.contains(event.key))
        return false;
    const Moment last = last_changes[event.key];
    return surface_frames_shown() - last.frame < frames_needed_before(event) &&
           timeGetTime() - last.time < LONGEST_DELAY_MS;
}

// Keys that choose or dismiss something would go on to work whatever opens next.
bool may_repeat(int key)
{
    return key != VK_RETURN && key != VK_SPACE && key != VK_ESCAPE;
}

bool popup_takes(const InputEvent& event)
{
    const std::shared_ptr<Popup> popup = top_popup();
    if (popup)
        popup->handle(event);
    return popup != nullptr;
}

void route_key_down(const InputEvent& event)
{
    if (popup_takes(event) || (!hook_is_installed() && menu_bar_takes(event)))
        return;
    set_key_down(event.key, true);
    record_change(event.key);
    if (!hook_swallows(event.key, true))
        PostMessageW(GetFocus(), WM_KEYDOWN, event.key, 1);
}

void route_key_repeat(const InputEvent& event)
{
    if (!may_repeat(event.key) || popup_takes(event))
        return;
    const Window* focus = find_window(GetFocus());
    if (focus && focus->takes_key_repeats() && GetAsyncKeyState(event.key) && !hook_is_installed())
        PostMessageW(focus->handle, WM_KEYDOWN, event.key, 1);
}

// The program hears of the release of exactly those keys whose press it heard of, even under a pop-up.
void route_key_up(const InputEvent& event)
{
    if (!GetAsyncKeyState(event.key))
        return;
    set_key_down(event.key, false);
    record_change(event.key);
    if (!hook_swallows(event.key, false))
        PostMessageW(GetFocus(), WM_KEYUP, event.key, 1);
}

void post_pointer_message(const Window* window, UINT message, POINT point)
{
    if (!window || !window->enabled())
        return;
    const Box box = window->box_on_screen();
    PostMessageW(window->handle, message, 0, MAKELONG(WORD(point.x - box.x), WORD(point.y - box.y)));
}

void route_left_down(const InputEvent& event)
{
    if (popup_takes(event) || menu_bar_takes(event))
        return;
    const Window* window = window_at(event.point);
    pointer_owner = window ? window->handle : nullptr;
    record_change(POINTER_KEY);
    post_pointer_message(window, WM_LBUTTONDOWN, event.point);
}

void route_left_up(const InputEvent& event)
{
    record_change(POINTER_KEY);
    post_pointer_message(find_window(std::exchange(pointer_owner, nullptr)), WM_LBUTTONUP, event.point);
    popup_takes(event);
}

void route_pointer(const InputEvent& event, UINT message)
{
    if (!popup_takes(event))
        post_pointer_message(window_at(event.point), message, event.point);
}

void resize_screen(Size size)
{
    if (size == Size{screen_box().width, screen_box().height})
        return;
    set_screen_size(size);
    for (HWND handle : top_level_windows()) {
        Window& window = *find_window(handle);
        window.place = fitted_place(window);
        PostMessageW(handle, WM_SIZE, 0, MAKELONG(WORD(window.place.width), WORD(window.place.height)));
    }
    fit_popups_to_screen();
}

void request_close(WPARAM reason)
{
    close_all_popups();
    if (const Window* window = main_window())
        PostMessageW(window->handle, WM_CLOSE, reason, 0);
}

void route(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::KeyDown: route_key_down(event); break;
    case InputEvent::KeyRepeat: route_key_repeat(event); break;
    case InputEvent::KeyUp: route_key_up(event); break;
    case InputEvent::LeftDown: route_left_down(event); break;
    case InputEvent::LeftUp: route_left_up(event); break;
    case InputEvent::RightDown: route_pointer(event, WM_RBUTTONDOWN); break;
    case InputEvent::RightUp: route_pointer(event, WM_RBUTTONUP); break;
    case InputEvent::PointerMove: route_pointer(event, WM_MOUSEMOVE); break;
    case InputEvent::Wheel: popup_takes(event); break;
    case InputEvent::Resized: resize_screen(event.size); break;
    case InputEvent::Exposed: invalidate_screen(); break;
    case InputEvent::FocusLost: PostMessageW(GetFocus(), WM_KILLFOCUS, 0, 0); break;
    case InputEvent::Closed: request_close(0); break;
    case InputEvent::Signalled: request_close(CLOSED_BY_SIGNAL); break;
    }
}

void poll_desktop(Desktop& desktop)
{
    next_event = desktop.next_event();
    if (next_event)
        next_event = as_navigation_key(*next_event, !screen_is_taken() || top_popup());
    empty_polls = next_event ? 0 : std::min(empty_polls + 1, POLLS_UNTIL_IDLE);
    set_system_idle(empty_polls == POLLS_UNTIL_IDLE);
}

} // namespace

bool route_next_input()
{
    if (!next_event && attached_desktop())
        poll_desktop(*attached_desktop());
    if (!next_event || is_early(*next_event))
        return false;
    route(*std::exchange(next_event, std::nullopt));
    return true;
}

void reset_input()
{
    last_changes.clear();
    next_event.reset();
    empty_polls = 0;
    set_system_idle(false);
    pointer_owner = nullptr;
    reset_controller_navigation();
    reset_keyboard();
}
