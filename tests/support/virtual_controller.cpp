/*
 * Attaches a virtual joystick to SDL, opens it to feed it values, and detaches it at the end. If
 * attaching or opening fails, `joystick` stays null, which `is_plugged_in` reports.
 */
#include "tests/support/virtual_controller.h"

VirtualController::VirtualController()
{
    // SDL maps a virtual controller's buttons and axes in the order of the controller's own.
    SDL_VirtualJoystickDesc description = {};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each axis: six axes give 0x3F.
    description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    description.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    description.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&description);
    joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
}

VirtualController::~VirtualController()
{
    if (!joystick)
        return;
    // The id is read while the joystick is still open. Detaching needs a device index, which can
    // shift as other devices come and go, so the id finds it again.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            SDL_JoystickDetachVirtual(index);
    }
}

void VirtualController::set(SDL_GameControllerButton button, bool down)
{
    SDL_JoystickSetVirtualButton(joystick, button, down);
}

void VirtualController::set(SDL_GameControllerAxis axis, Sint16 value)
{
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
}
