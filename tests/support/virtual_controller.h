// A game controller that exists only inside this process's SDL, with all of a controller's buttons and axes.
#pragma once

#include <SDL.h>

class VirtualController {
public:
    // Plugs it in. SDL must be running.
    VirtualController();
    // Pulls it out.
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool is_plugged_in() const { return joystick; }
    // Whether the program has opened it as a game controller, and so hears of its buttons.
    bool is_taken() const
    {
        return joystick && SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick));
    }

    // Takes effect when SDL next looks at its events.
    void set(SDL_GameControllerButton button, bool down);
    void set(SDL_GameControllerAxis axis, Sint16 value);

private:
    SDL_Joystick* joystick = nullptr;
};
