/*
 * Rewrites a controller's presses as keyboard ones while navigating is set. Each rewritten press
 * leaves its key in pressed_as, and the release takes that entry out again without asking about
 * navigating.
 */
#include "platform/ui/controller_navigation.h"

#include "platform/keyboard.h"

#include <map>
#include <utility>

namespace {

constexpr std::pair<int, int> NAVIGATION_KEYS[] = {
    {VK_GAMEPAD_DPAD_UP, VK_UP},
    {VK_GAMEPAD_DPAD_DOWN, VK_DOWN},
    {VK_GAMEPAD_DPAD_LEFT, VK_LEFT},
    {VK_GAMEPAD_DPAD_RIGHT, VK_RIGHT},
    {VK_GAMEPAD_LEFT_THUMBSTICK_UP, VK_UP},
    {VK_GAMEPAD_LEFT_THUMBSTICK_DOWN, VK_DOWN},
    {VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_LEFT},
    {VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, VK_RIGHT},
    {VK_GAMEPAD_B, VK_RETURN},
    {VK_GAMEPAD_A, VK_ESCAPE},
    {VK_GAMEPAD_LEFT_SHOULDER, VK_F1},
    {VK_GAMEPAD_RIGHT_SHOULDER, VK_F2},
};

// The controller's keys that are down as a keyboard's, and the keys that they became.
std::map<int, int> pressed_as;

} // namespace

InputEvent as_navigation_key(InputEvent event, bool navigating)
{
    // If VK_GAMEPAD_B went down as VK_RETURN, it comes up as VK_RETURN even when a game has the
    // screen by then. A key with no entry keeps its own code.
    if (event.kind == InputEvent::KeyUp) {
        if (const auto pressed = pressed_as.extract(event.key))
            event.key = pressed.mapped();
        return event;
    }
    if (event.kind != InputEvent::KeyDown || !navigating)
        return event;
    for (const auto& [controller_key, key] : NAVIGATION_KEYS) {
        if (controller_key == event.key) {
            pressed_as[controller_key] = key;
            event.key = key;
            break;
        }
    }
    return event;
}

void reset_controller_navigation()
{
    pressed_as.clear();
}
