// The sprites that stand in the world: the bird, the rings, the trees and the sun.
#pragma once

#include "demo/flight.h"

#include <span>

void scenery_load();

Pixel bird_on_screen(const Camera& camera, const Bird& bird);

void scenery_draw(const Camera& camera, const Bird& bird, std::span<const Place> rings, s32 daylight);

// In the vertical blank.
void scenery_show();
