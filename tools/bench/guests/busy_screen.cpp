// Four text backgrounds and all the sprites, blended, under two overlapping windows that move.
#include "demo/runtime/bios_calls.h"
#include "tools/bench/guests/stage.h"
#include "video/registers.h"

namespace {

constexpr u32 WINDOW_WIDTH = 120;
constexpr u32 WINDOW_HEIGHT = 110;

constexpr u32 window_span(u32 start, u32 length)
{
    return make_field(WINDOW_START, start) | make_field(WINDOW_END, start + length);
}

} // namespace

int main()
{
    stage_start({.backgrounds = BG_COUNT, .sprites = SPRITE_COUNT});

    io16(REG_BLDCNT) = make_field(BLDCNT_EFFECT, EFFECT_ALPHA) |
                       make_field(BLDCNT_FIRST_TARGETS, LAYER_BG0 | LAYER_BG1 | LAYER_SPRITES) |
                       make_field(BLDCNT_SECOND_TARGETS, ALL_LAYERS | LAYER_BACKDROP);
    // The weights are in sixteenths and add up to 16, so blending two equal colours leaves them
    // unchanged.
    io16(REG_BLDALPHA) = make_field(BLDALPHA_EVA, 10) | make_field(BLDALPHA_EVB, 6);

    // Each window hides one background, and the effect is on everywhere.
    constexpr u32 EVERYTHING = ALL_LAYERS | WINDOW_EFFECTS;
    // Where the windows overlap, window 0 takes precedence: background 0 is hidden there and
    // background 1 is not.
    io16(REG_WININ) =
        make_field(WININ_WIN0, EVERYTHING & ~LAYER_BG0) | make_field(WININ_WIN1, EVERYTHING & ~LAYER_BG1);
    io16(REG_WINOUT) = make_field(WINOUT_OUTSIDE, EVERYTHING);
    io16(REG_WIN0V) = window_span(10, WINDOW_HEIGHT);
    io16(REG_WIN1V) = window_span(40, WINDOW_HEIGHT);
    io16(REG_DISPCNT) = io16(REG_DISPCNT) | DISPCNT_WIN0 | DISPCNT_WIN1;

    for (u32 frame = 0;; frame++) {
        // The windows move towards each other and then jump back. At shift 0 they only touch, at x
        // = 120; at 63 they span 63 to 182 and 57 to 176, and so share 114 columns.
        const u32 shift = frame % 64;
        io16(REG_WIN0H) = window_span(shift, WINDOW_WIDTH);
        io16(REG_WIN1H) = window_span(SCREEN_WIDTH - WINDOW_WIDTH - shift, WINDOW_WIDTH);
        bios_wait_for_vblank();
    }
}
