// The interrupt that a game can ask to have when keys are pressed.
#pragma once

#include "core/types.h"

// The host calls this on every press, inside a hand-off, with all the keys (KEY_A...) that are now down.
void check_keypad_interrupt(u32 pressed);
