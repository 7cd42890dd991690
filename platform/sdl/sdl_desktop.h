// The desktop on SDL2.
#pragma once

#include "platform/desktop.h"

#include <string>

// Opens the window, and turns SIGINT, SIGTERM and SIGHUP into events. When the display or the font is
// missing, the result is null and `problem` says so.
std::unique_ptr<Desktop> open_sdl_desktop(std::string& problem);
