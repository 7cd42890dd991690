// The compositor: draws the layer stack into a span of the current line and applies the colour effect.
#pragma once

#include "core/types.h"

// `control` is a window control: the layers that show in the span, and whether the colour effect applies.
void compose_span(unsigned start, unsigned end, u16* row, u32 control, u32 dispcnt);

// A line without windows is one span with everything enabled.
void compose_line(u16* row, u32 dispcnt);
