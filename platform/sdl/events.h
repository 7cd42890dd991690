// SDL's events and the process's signals, as input events.
#pragma once

#include "platform/desktop.h"

// Catches SIGINT, SIGTERM and SIGHUP for as long as it exists.
class EventSource {
public:
    EventSource();
    ~EventSource();

    std::optional<InputEvent> next();
};

// A window manager is free to ignore the window's minimum size.
Size at_least_smallest_screen(Size size);
