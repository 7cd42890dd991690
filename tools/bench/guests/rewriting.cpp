// Shrinks a sprite with a routine that it writes afresh in every frame, for that frame's width. The routine's
// length changes too, and its sound driver and interrupt handler share work RAM with it: every rewrite costs
// their translations as well, and moves them.
#include "demo/runtime/bios_calls.h"
#include "tools/bench/guests/mixer.h"
#include "tools/bench/guests/stage.h"
#include "video/registers.h"

namespace {

constexpr u32 ROW_BYTES = 32;
constexpr u32 ROWS = 64;

constexpr u32 LDRB_R2_FROM_R0 = 0xE5D02000; // plus an offset
constexpr u32 LDRB_R3_FROM_R0 = 0xE5D03000;
constexpr u32 ORR_R2_R3_LSL_8 = 0xE1822403;
constexpr u32 STRH_R2_TO_R1_ONWARDS = 0xE0C120B2;
constexpr u32 BX_LR = 0xE12FFF1E;

using RowScaler = void (*)(const u8* source, u8* dest);

u32 scaler_code[2 * ROW_BYTES + 1];
Mixer mixer;

// The routine picks `width` bytes, `step` apart.
RowScaler write_scaler(u32 width, u32 step)
{
    volatile u32* code = scaler_code;
    for (u32 byte = 0; byte < width; byte += 2) {
        *code++ = LDRB_R2_FROM_R0 + byte * step / AFFINE_ONE;
        *code++ = LDRB_R3_FROM_R0 + (byte + 1) * step / AFFINE_ONE;
        *code++ = ORR_R2_R3_LSL_8;
        *code++ = STRH_R2_TO_R1_ONWARDS;
    }
    *code = BX_LR;
    return reinterpret_cast<RowScaler>(scaler_code);
}

} // namespace

int main()
{
    stage_start({.sound = mixer.echo});

    const u8* const source = memory_at<u8>(REGION_VRAM);
    u8* const dest = memory_at<u8>(REGION_VRAM, SPRITE_TILES_OFFSET);
    for (u32 frame = 0;; frame++) {
        const u32 width = ROW_BYTES - frame % 8 * 2;
        const u32 step = ROW_BYTES * AFFINE_ONE / width;
        const RowScaler scale_row = write_scaler(width, step);
        for (u32 row = 0; row < ROWS; row++)
            scale_row(source + row * ROW_BYTES, dest + row * ROW_BYTES);
        mixer.step();
        bios_wait_for_vblank();
    }
}
