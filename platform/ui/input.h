// Takes the desktop's events one at a time and routes each: to the top pop-up, the keyboard hook, the menu
// bar, or a window's messages.
#pragma once

// False when there is nothing to route for now.
bool route_next_input();

void reset_input();
