// A game controller in the menus and dialogs. While no game has the screen, or something floats over it, the
// controller works them as the keyboard would, by where its buttons sit as in play: the d-pad and the left
// stick are the arrows, the right face button chooses (Return), the lower one goes back (Escape), and the
// left and right shoulders are the soft keys (F1 and F2).
#pragma once

#include "platform/desktop.h"

// The event as the keyboard's key, when it is a controller's and the controller is navigating. A release is
// of whatever key its press became, so that nothing stays held when a game takes the screen in between.
InputEvent as_navigation_key(InputEvent event, bool navigating);

void reset_controller_navigation();
