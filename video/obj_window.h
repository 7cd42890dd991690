// The OBJ window: sprites that are not drawn themselves, but whose opaque texels show the line under a window
// control of their own. These renderers work over a span of the frame row that is already composed.
#pragma once

#include "video/sprites.h"

extern const SpriteRenderers<u16> obj_window_renderers;
