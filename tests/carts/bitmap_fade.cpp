// The end of a scene: a white mode 3 picture fades out through BLDY, one step each frame.
#include "demo/runtime/bios_calls.h"
#include "demo/runtime/interrupts.h"
#include "tests/carts/drawing.h"
#include "tests/carts/pictures.h"

int main()
{
    auto* screen = memory_at<volatile u16>(REGION_VRAM);
    for (int pixel = 0; pixel < SCREEN_WIDTH * SCREEN_HEIGHT; pixel++)
        screen[pixel] = PICTURE_WHITE;

    io16(REG_BG2PA) = AFFINE_ONE;
    io16(REG_BG2PD) = AFFINE_ONE;
    io16(REG_BLDCNT) = make_field(BLDCNT_EFFECT, EFFECT_DARKEN) | make_field(BLDCNT_FIRST_TARGETS, LAYER_BG2);
    io16(REG_DISPCNT) = 3 | DISPCNT_BG2;

    interrupts_start(IRQ_VBLANK);
    for (u32 step = 0;; step++) {
        bios_wait_for_vblank();
        io16(REG_BLDY) = step < FADE_FRAMES ? step : FADE_FRAMES;
    }
}
