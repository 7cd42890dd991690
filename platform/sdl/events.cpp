/*
 * Merges closing signals, controller keys and SDL's window, keyboard and mouse events into one
 * stream, read one input at a time through next(). A signal goes first. Each SDL event is offered
 * to the controllers before it is translated, since a controller event can make several keys or
 * none; those keys wait in a queue of their own.
 */
#include "platform/sdl/events.h"

#include "platform/sdl/keys.h"

#include <algorithm>
#include <atomic>
#include <csignal>

namespace {

// Set inside a signal handler, where little more than a store to an atomic is allowed. Signals
// that arrive before the next read merge into one.
std::atomic<bool> signalled;

void handle_closing_signals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // Lets system calls such as a blocking read resume after the signal instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(number, &action, nullptr);
}

std::optional<InputEvent> translate_key(const SDL_KeyboardEvent& event)
{
    const int key = virtual_key(event.keysym);
    if (!key)
        return std::nullopt;
    // SDL marks the presses that a held key generates, which become KeyRepeat; a release is a
    // KeyUp whatever the mark.
    const InputEvent::Kind press = event.repeat ? InputEvent::KeyRepeat : InputEvent::KeyDown;
    return InputEvent{.kind = event.state == SDL_PRESSED ? press : InputEvent::KeyUp, .key = key};
}

std::optional<InputEvent> translate_button(const SDL_MouseButtonEvent& event)
{
    const bool down = event.state == SDL_PRESSED;
    const POINT point = {event.x, event.y};
    if (event.button == SDL_BUTTON_LEFT)
        return InputEvent{.kind = down ? InputEvent::LeftDown : InputEvent::LeftUp, .point = point};
    if (event.button == SDL_BUTTON_RIGHT)
        return InputEvent{.kind = down ? InputEvent::RightDown : InputEvent::RightUp, .point = point};
    return std::nullopt;
}

std::optional<InputEvent> translate_window_event(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return InputEvent{.kind = InputEvent::Resized,
                          .size = at_least_smallest_screen({event.data1, event.data2})};
    case SDL_WINDOWEVENT_EXPOSED: return InputEvent{InputEvent::Exposed};
    case SDL_WINDOWEVENT_FOCUS_LOST: return InputEvent{InputEvent::FocusLost};
    default: return std::nullopt;
    }
}

std::optional<InputEvent> translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translate_key(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return translate_button(event.button);
    case SDL_MOUSEMOTION:
        return InputEvent{.kind = InputEvent::PointerMove, .point = {event.motion.x, event.motion.y}};
    // SDL counts a turn away from the user as positive. The sign is flipped, so one notch up gives
    // -1.
    case SDL_MOUSEWHEEL: return InputEvent{.kind = InputEvent::Wheel, .wheel_steps = -event.wheel.y};
    case SDL_WINDOWEVENT: return translate_window_event(event.window);
    case SDL_QUIT: return InputEvent{InputEvent::Closed};
    default: return std::nullopt;
    }
}

} // namespace

EventSource::EventSource()
{
    handle_closing_signals([](int) { signalled = true; });
}

EventSource::~EventSource()
{
    // Puts back the default action, not an earlier handler, so from here on these signals end the
    // process.
    handle_closing_signals(SIG_DFL);
}

std::optional<InputEvent> EventSource::next()
{
    // Reads and clears in one step, so a signal landing in between is not lost.
    if (signalled.exchange(false))
        return InputEvent{InputEvent::Signalled};
    // Polling stops as soon as a controller event has made keys, which keeps them ahead of later
    // SDL events. Pulling out a controller that holds three keys thus gives three KeyUp inputs
    // over three calls.
    for (SDL_Event event; controller_keys.empty() && SDL_PollEvent(&event);) {
        if (controllers.take(event, controller_keys))
            continue;
        if (const std::optional<InputEvent> input = translate(event))
            return input;
    }
    if (controller_keys.empty())
        return std::nullopt;
    const InputEvent key = controller_keys.front();
    controller_keys.pop_front();
    return key;
}

Size at_least_smallest_screen(Size size)
{
    return {std::max(size.width, SMALLEST_SCREEN_SIZE.width),
            std::max(size.height, SMALLEST_SCREEN_SIZE.height)};
}
