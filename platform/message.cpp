/*
 * Holds the one queue of posted messages and feeds the application's message loop from it.
 * PeekMessageW takes a posted message if there is one, otherwise routes input until that posts
 * something, and last makes a paint message for the active window. DispatchMessageW passes the
 * result to SendMessageW, which calls the receiver directly and bypasses the queue.
 */
#include "platform/message.h"

#include "platform/ui/input.h"
#include "platform/ui/key_state.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_tree.h"
#include "platform/wave_pacing.h"

#include <deque>

namespace {

std::deque<MSG> queue;

std::optional<MSG> take_posted_message()
{
    while (!queue.empty()) {
        const MSG message = queue.front();
        queue.pop_front();
        // A window can be destroyed while messages for it still wait, so those are dropped here.
        if (find_window(message.hwnd))
            return message;
    }
    return std::nullopt;
}

// Input is routed only when the queue is empty, so each event meets the focus, the pop-ups and the key state
// that the events before it have left.
std::optional<MSG> take_message()
{
    do {
        if (const std::optional<MSG> message = take_posted_message())
            return message;
    } while (route_next_input());

    Window* window = active_window();
    if (!window || !window->needs_paint)
        return std::nullopt;
    // Cleared before the message is handed out. Otherwise every later call would yield another
    // WM_PAINT, and PeekMessageW would never reach its idle branch.
    window->needs_paint = false;
    return MSG{window->handle, WM_PAINT, 0, 0};
}

} // namespace

bool close_is_queued()
{
    return std::ranges::any_of(queue, [](const MSG& message) {
        return message.message == WM_CLOSE && main_window() && message.hwnd == main_window()->handle;
    });
}

void clear_message_queue()
{
    queue.clear();
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The shared pointer keeps the Window object alive even if its own procedure destroys the
    // window during the call.
    const std::shared_ptr<Window> receiver = hold_window(window);
    return receiver ? receiver->receive(message, wparam, lparam) : 0;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!find_window(window))
        return false;
    queue.push_back({window, message, wparam, lparam});
    return true;
}

BOOL PeekMessageW(MSG* message, HWND, UINT, UINT, UINT)
{
    std::optional<MSG> next = take_message();
    if (!next) {
        // Drawing waits until no message is left, so a burst of changes costs one redraw.
        redraw_screen_if_invalid();
        // Input that came during the wait is still in time for the next frame.
        if (wait_while_wave_queue_is_full())
            next = take_message();
    }
    mark_played_blocks();
    if (next)
        *message = *next;
    return next.has_value();
}

BOOL TranslateMessage(const MSG* message)
{
    const WCHAR character = message->message == WM_KEYDOWN ? typed_character(int(message->wParam)) : 0;
    return character && PostMessageW(message->hwnd, WM_CHAR, character, 1);
}

LRESULT DispatchMessageW(const MSG* message)
{
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}
