// Shows the game's frames on the display surface. `BlitFrame` itself is declared in core/host.h.
#pragma once

#include "core/types.h"

// The scale tables of the two freely scaling modes, for the present surface and direction.
int BuildStretchTable(u16* table);
int BuildFitTable(u16* table);
