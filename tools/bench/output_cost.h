// What it costs the front end to put a frame on the screen's surface.
#pragma once

#include "app/gbaconfig.h"
#include "platform/desktop.h"
#include "tools/windowless_host.h"

// Seconds for each frame, the median of the runs. The filter's cost depends on what the picture shows.
double measure_output(Picture picture, Size screen, const CGbaConfig& config, u32 runs);
