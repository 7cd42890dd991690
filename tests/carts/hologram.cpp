// A hologram: a semi-transparent sprite, while the alpha effect names the backgrounds as its first targets
// and the backdrop as its second.
#include "demo/runtime/bios_calls.h"
#include "demo/runtime/interrupts.h"
#include "tests/carts/drawing.h"
#include "tests/carts/pictures.h"

namespace {

constexpr u32 COLOUR = 1;
constexpr u32 MAP_BLOCK = 31;
constexpr u32 SQUARE_32 = 2; // of ATTR1_SIZE
constexpr u32 HOLOGRAM_TILES = HOLOGRAM_SIZE / TILE_SIZE * HOLOGRAM_SIZE / TILE_SIZE;

// Tile 1 is solid, and the map shows it from the floor line down.
void lay_floor()
{
    fill_tiles(TILE_BYTES, 1, COLOUR);
    auto* map = memory_at<volatile u16>(REGION_VRAM, MAP_BLOCK * SCREEN_BLOCK_BYTES);
    for (u32 entry = 0; entry < SCREEN_BLOCK_TILES * SCREEN_BLOCK_TILES; entry++)
        map[entry] = entry / SCREEN_BLOCK_TILES >= FLOOR_LINE / TILE_SIZE ? 1 : 0;
    io16(REG_BG0CNT) = make_field(BGCNT_SCREEN_BLOCK, MAP_BLOCK);
}

void place_hologram()
{
    fill_tiles(SPRITE_TILES_OFFSET, HOLOGRAM_TILES, COLOUR);
    show_one_sprite(HOLOGRAM_Y | make_field(ATTR0_MODE, SPRITE_SEMI_TRANSPARENT),
                    HOLOGRAM_X | make_field(ATTR1_SIZE, SQUARE_32), 0);
}

} // namespace

int main()
{
    palette(0) = PICTURE_BLUE;
    palette(COLOUR) = PICTURE_GREEN;
    palette(FIRST_SPRITE_COLOUR + COLOUR) = PICTURE_RED;
    lay_floor();
    place_hologram();

    io16(REG_BLDCNT) = make_field(BLDCNT_EFFECT, EFFECT_ALPHA) | make_field(BLDCNT_FIRST_TARGETS, LAYER_BG0) |
                       make_field(BLDCNT_SECOND_TARGETS, LAYER_BACKDROP);
    io16(REG_BLDALPHA) = make_field(BLDALPHA_EVA, 8) | make_field(BLDALPHA_EVB, 8);
    io16(REG_DISPCNT) = DISPCNT_BG0 | DISPCNT_SPRITES | DISPCNT_SPRITES_1D;

    interrupts_start(IRQ_VBLANK);
    for (;;)
        bios_wait_for_vblank();
}
