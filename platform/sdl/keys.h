// SDL's keys as virtual-key codes.
#pragma once

#include <SDL.h>

// 0 for a key that has no code.
int virtual_key(const SDL_Keysym& key);
