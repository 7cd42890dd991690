// The picture, worked out one pixel at a time from the guest's registers and memories. It is the oracle of
// the renderer, so it shares nothing with it, not even the names of the fields.
#pragma once

#include "core/types.h"

#include <array>

struct ModelPoint {
    s32 x, y;
};

// Line VCOUNT in RGB565, with BG2 and BG3 starting at the given reference points.
std::array<u16, 240> model_line(ModelPoint bg2, ModelPoint bg3);
