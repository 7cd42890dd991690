// Game controllers as keys. Each button, and each of the left stick's four directions, is a virtual key that
// is down while any controller holds it. A controller is taken when it is plugged in and let go when it is
// pulled out, with the keys that it held.
#pragma once

#include "platform/desktop.h"

#include <SDL.h>
#include <deque>
#include <map>
#include <set>

class Controllers {
public:
    // Adds the key events that the SDL event makes. Returns whether it was a controller's.
    bool take(const SDL_Event& event, std::deque<InputEvent>& events);

private:
    void plug_in(int device);
    void pull_out(SDL_JoystickID controller, std::deque<InputEvent>& events);
    void move_stick(SDL_JoystickID controller, int axis, int value, std::deque<InputEvent>& events);
    void set_held(SDL_JoystickID controller, int key, bool held, std::deque<InputEvent>& events);
    bool is_held(int key) const;

    // SDL_Quit closes whatever is still open.
    std::map<SDL_JoystickID, SDL_GameController*> open;
    std::map<SDL_JoystickID, std::set<int>> held;
};
