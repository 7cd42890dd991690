// The 2xSaI filter: scales an RGB565 picture to any size, blending along diagonal edges instead of across
// them.
#pragma once

#include "core/types.h"

// Fractions are 16-bit, of which the top five count: 0 gives `a`, 0x8000 the mean.
u16 Blend2Rgb565(u16 a, u16 b, u32 t);

// `a` and `b` are the upper corners of a square, `c` and `d` the lower ones.
u16 Blend4Rgb565(u16 a, u16 b, u16 c, u16 d, u32 tx, u32 ty);

// The pitch and the steps are in bytes; the steps may be negative. The output spans the source from its first
// pixel up to, but without, its last, so at some sizes the last output column or row is not written.
void Scale2xSaI(const u16* source, int source_pitch, int unused, u16* dest, int row_step, int pixel_step,
                int width, int height, int source_width, int source_height);
