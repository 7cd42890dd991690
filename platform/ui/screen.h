// What the desktop window shows: the display surface while there is one, else the active window with the
// caption and its menu bar, and the pop-ups over either.
#pragma once

#include "platform/desktop.h"
#include "platform/ui/box.h"

Box screen_box();
void set_screen_size(Size size);

// The whole screen is drawn again, from the windows' state, once the messages have run out.
void invalidate_screen();
void redraw_screen_if_invalid();

// The pixels must stay until the screen is given back.
void take_screen(const Pixel* pixels, Size size);
void give_back_screen();
bool screen_is_taken();

void show_surface();
unsigned surface_frames_shown();
