/*
 * Turns SDL's controller events into presses and releases of virtual keys. Buttons are looked up
 * in a table and stick positions are compared with two thresholds; both then go through set_held,
 * which records who holds what and queues an event only when a key changes for all controllers
 * taken together. A controller has to be plugged in first, as input from one that is not in `open`
 * is ignored.
 */
#include "platform/sdl/controllers.h"

#include "platform/keyboard.h"

#include <utility>

namespace {

constexpr std::pair<int, int> BUTTON_KEYS[] = {
    {SDL_CONTROLLER_BUTTON_A, VK_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, VK_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VK_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VK_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, VK_GAMEPAD_MENU},
    {SDL_CONTROLLER_BUTTON_BACK, VK_GAMEPAD_VIEW},
    {SDL_CONTROLLER_BUTTON_GUIDE, VK_GAMEPAD_GUIDE},
};

// Up and left are the negative ends of the axes.
constexpr struct {
    int axis;
    int towards_minus, towards_plus;
} STICK_KEYS[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT},
    {SDL_CONTROLLER_AXIS_LEFTY, VK_GAMEPAD_LEFT_THUMBSTICK_UP, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN},
};

// A direction is taken past half the stick's travel and let go within a quarter, so that a stick held near
// the edge does not flicker.
constexpr int STICK_PRESS = 16384;
constexpr int STICK_RELEASE = 8192;

int button_key(int button)
{
    for (const auto& [sdl_button, key] : BUTTON_KEYS) {
        if (sdl_button == button)
            return key;
    }
    // 0 stands for a button without a key.
    return 0;
}

} // namespace

bool Controllers::take(const SDL_Event& event, std::deque<InputEvent>& events)
{
    // An added controller is known by its index among the devices, every other event's by its instance.
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: plug_in(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: pull_out(event.cdevice.which, events); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const int key = button_key(event.cbutton.button))
            set_held(event.cbutton.which, key, event.cbutton.state == SDL_PRESSED, events);
        // True even for a button without a key: the event was a controller's, and the caller need
        // not look at it further.
        return true;
    case SDL_CONTROLLERAXISMOTION:
        move_stick(event.caxis.which, event.caxis.axis, event.caxis.value, events);
        return true;
    default: return false;
    }
}

void Controllers::plug_in(int device)
{
    SDL_GameController* controller = SDL_GameControllerOpen(device);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening one twice gives the same controller again, of which one reference is kept.
    if (!open.emplace(id, controller).second)
        SDL_GameControllerClose(controller);
}

void Controllers::pull_out(SDL_JoystickID controller, std::deque<InputEvent>& events)
{
    const auto found = open.find(controller);
    if (found == open.end())
        return;
    // Walks a copy, because set_held erases from the very set being released. This has to come
    // before the controller leaves `open`, or set_held would ignore it and the keys would stay
    // down.
    for (const int key : std::set(held[controller]))
        set_held(controller, key, false, events);
    held.erase(controller);
    SDL_GameControllerClose(found->second);
    open.erase(found);
}

void Controllers::move_stick(SDL_JoystickID controller, int axis, int value, std::deque<InputEvent>& events)
{
    for (const auto& [stick_axis, towards_minus, towards_plus] : STICK_KEYS) {
        if (stick_axis != axis)
            continue;
        // Each axis is two opposite directions, with the travel measured towards each. A value of
        // 20000 on the horizontal axis presses right and, as -20000 is below the release
        // threshold, lets go of left. At 10000 neither test holds for right, so it stays as it
        // was. The lowest 16-bit value, -32768, negates without overflow because `value` is an
        // int.
        for (const auto& [key, travel] : {std::pair(towards_minus, -value), std::pair(towards_plus, value)}) {
            if (travel > STICK_PRESS)
                set_held(controller, key, true, events);
            else if (travel < STICK_RELEASE)
                set_held(controller, key, false, events);
        }
    }
}

void Controllers::set_held(SDL_JoystickID controller, int key, bool held_now, std::deque<InputEvent>& events)
{
    // Without this, indexing `held` would create an entry for a controller that is not open.
    if (!open.contains(controller))
        return;
    // The state over all controllers is compared before and after. If two of them hold the same
    // key, the first release queues nothing and the second queues the KeyUp; a repeated press
    // queues nothing either.
    const bool was_down = is_held(key);
    if (held_now)
        held[controller].insert(key);
    else
        held[controller].erase(key);
    if (is_held(key) != was_down)
        events.push_back({.kind = held_now ? InputEvent::KeyDown : InputEvent::KeyUp, .key = key});
}

bool Controllers::is_held(int key) const
{
    for (const auto& [controller, keys] : held) {
        if (keys.contains(key))
            return true;
    }
    return false;
}
