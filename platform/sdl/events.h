// SDL's events, game controllers' among them, and the process's signals, as input events.
#pragma once

#include "platform/desktop.h"
#include "platform/sdl/controllers.h"

#include <deque>

// Catches SIGINT, SIGTERM and SIGHUP for as long as it exists.
class EventSource {
public:
    EventSource();
    ~EventSource();

    std::optional<InputEvent> next();

private:
    Controllers controllers;
    std::deque<InputEvent> controller_keys;
};

// A window manager is free to ignore the window's minimum size.
Size at_least_smallest_screen(Size size);
