// A scene in mode 0 over a panel in mode 3, which the H-blank handler switches to. BG2 is on in both, and its
// reference point is left at the top left corner all the while.
#include "demo/runtime/bios_calls.h"
#include "demo/runtime/interrupts.h"
#include "tests/carts/drawing.h"
#include "tests/carts/pictures.h"

namespace {

// The scene's tiles and map lie past the panel's rows in video memory.
constexpr u32 SCENE_COLOUR = 1;
constexpr u32 TILE_BLOCK = 3;
constexpr u32 MAP_BLOCK = 28;

constexpr u32 SCENE_DISPCNT = 0 | DISPCNT_BG2;
constexpr u32 PANEL_DISPCNT = 3 | DISPCNT_BG2;

void draw_panel()
{
    auto* screen = memory_at<volatile u16>(REGION_VRAM);
    for (int y = 0; y < SCREEN_HEIGHT - PANEL_LINE; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++)
            screen[y * SCREEN_WIDTH + x] = panel_colour(x, y);
    }
}

void draw_scene()
{
    fill_tiles(TILE_BLOCK * CHARACTER_BLOCK_BYTES + TILE_BYTES, 1, SCENE_COLOUR);
    auto* map = memory_at<volatile u16>(REGION_VRAM, MAP_BLOCK * SCREEN_BLOCK_BYTES);
    for (u32 entry = 0; entry < SCREEN_BLOCK_TILES * SCREEN_BLOCK_TILES; entry++)
        map[entry] = 1;
    palette(SCENE_COLOUR) = PICTURE_GREEN;
    io16(REG_BG2CNT) =
        make_field(BGCNT_CHARACTER_BLOCK, TILE_BLOCK) | make_field(BGCNT_SCREEN_BLOCK, MAP_BLOCK);
}

void switch_modes(u32 sources)
{
    if (sources & IRQ_VBLANK)
        io16(REG_DISPCNT) = SCENE_DISPCNT;
    if ((sources & IRQ_HBLANK) && io16(REG_VCOUNT) == PANEL_LINE - 1)
        io16(REG_DISPCNT) = PANEL_DISPCNT;
}

} // namespace

int main()
{
    draw_panel();
    draw_scene();
    io16(REG_BG2PA) = AFFINE_ONE;
    io16(REG_BG2PD) = AFFINE_ONE;
    io32(REG_BG2X) = 0;
    io32(REG_BG2Y) = 0;
    io16(REG_DISPCNT) = SCENE_DISPCNT;

    interrupts_start(IRQ_VBLANK | IRQ_HBLANK, switch_modes);
    for (;;)
        bios_wait_for_vblank();
}
