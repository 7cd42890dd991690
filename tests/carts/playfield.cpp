// A shooter's screen: the playfield is a mode 4 bitmap in front of the ships, which show through its index 0.
#include "demo/runtime/bios_calls.h"
#include "demo/runtime/interrupts.h"
#include "tests/carts/drawing.h"
#include "tests/carts/pictures.h"

namespace {

constexpr u32 WALL_INDEX = 1;
constexpr u32 SHIP_COLOUR = 1;
constexpr u32 FIRST_BITMAP_MODE_TILE = 512; // the tiles below it hold the bitmap
constexpr u32 SHIP_TILES = SHIP_SIZE / TILE_SIZE * SHIP_SIZE / TILE_SIZE;
constexpr u32 SQUARE_64 = 3; // of ATTR1_SIZE

void draw_playfield()
{
    auto* pairs = memory_at<volatile u16>(REGION_VRAM);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x += 2)
            *pairs++ = x < WALL_X ? 0 : WALL_INDEX * 0x0101;
    }
}

void place_ship()
{
    fill_tiles(SPRITE_TILES_OFFSET + FIRST_BITMAP_MODE_TILE * TILE_BYTES, SHIP_TILES, SHIP_COLOUR);
    show_one_sprite(SHIP_Y, SHIP_X | make_field(ATTR1_SIZE, SQUARE_64),
                    FIRST_BITMAP_MODE_TILE | make_field(ATTR2_PRIORITY, 1));
}

} // namespace

int main()
{
    palette(0) = PICTURE_BLUE;
    palette(WALL_INDEX) = PICTURE_GREEN;
    palette(FIRST_SPRITE_COLOUR + SHIP_COLOUR) = PICTURE_RED;
    draw_playfield();
    place_ship();

    io16(REG_BG2PA) = AFFINE_ONE;
    io16(REG_BG2PD) = AFFINE_ONE;
    io16(REG_BG2CNT) = make_field(BGCNT_PRIORITY, 0);
    io16(REG_DISPCNT) = 4 | DISPCNT_BG2 | DISPCNT_SPRITES | DISPCNT_SPRITES_1D;

    interrupts_start(IRQ_VBLANK);
    for (;;)
        bios_wait_for_vblank();
}
