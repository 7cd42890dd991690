// BgAffineSet and ObjAffineSet: from scales and an angle to the matrices that the display takes.
#include "bios/abi.h"
#include "bios/tables.h"

namespace {

// The top eight bits of the angle choose the step and the rest are dropped. An angle of 0x4000
// gives step 64, a quarter turn: with both scales 0x100, pa and pd are 0, pb is -0x100 and pc is
// 0x100.
AffineMatrix rotate_and_scale(s32 scale_x, s32 scale_y, u16 angle)
{
    const u32 step = angle * SINE_STEPS >> 16;
    return {
        .pa = s16(times_cosine(scale_x, step)),
        .pb = s16(-times_sine(scale_x, step)),
        .pc = s16(times_sine(scale_y, step)),
        .pd = s16(times_cosine(scale_y, step)),
    };
}

// Halfword by halfword, as the destination may be registers or sprite attribute memory.
void store(AffineMatrix matrix, volatile s16* dest, u32 stride)
{
    dest[0] = matrix.pa;
    dest[stride] = matrix.pb;
    dest[2 * stride] = matrix.pc;
    dest[3 * stride] = matrix.pd;
}

} // namespace

extern "C" void bg_affine_set(const BgAffineSource* source, volatile BgAffineDest* dest, s32 count)
{
    for (; count > 0; count--, source++, dest++) {
        const AffineMatrix matrix = rotate_and_scale(source->scale_x, source->scale_y, source->angle);
        // Works back from the fixed point to the map position at the screen's origin. Unrotated at
        // scale 0x100, screen_x 120 and map_x 0x8000 give 0x8000 - 0x100 * 120 = 0x800.
        const s32 x = source->map_x - matrix.pa * source->screen_x - matrix.pb * source->screen_y;
        const s32 y = source->map_y - matrix.pc * source->screen_x - matrix.pd * source->screen_y;
        store(matrix, &dest->matrix.pa, 1);
        dest->x = x;
        dest->y = y;
    }
}

extern "C" void obj_affine_set(const ObjAffineSource* source, volatile s16* dest, s32 count, u32 stride_bytes)
{
    // store() counts in halfwords. 8 bytes become 4, which skips the three attributes between two
    // parameters in sprite memory.
    const u32 stride = stride_bytes / sizeof(s16);
    for (; count > 0; count--, source++, dest += 4 * stride)
        store(rotate_and_scale(source->scale_x, source->scale_y, source->angle), dest, stride);
}
