// Pixels worked out by hand. They anchor the model, and with it the renderer.
#include "tests/video/scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// As the frame buffer has them. The guest's green has five bits, which leaves the lowest of the six clear.
constexpr u16 RED = 0xF800;
constexpr u16 GREEN = 0x07C0;
constexpr u16 BLUE = 0x001F;

constexpr u32 MAP_BLOCK = 24;
constexpr u32 MAP = MAP_BLOCK * SCREEN_BLOCK_BYTES;
constexpr u32 WITH_MAP = make_field(BGCNT_SCREEN_BLOCK, MAP_BLOCK);
constexpr u32 SPRITE_TILES = SPRITE_TILES_OFFSET;

// Every case starts with a blue backdrop. Value 1 is red in backgrounds and green in sprites, in banks 0
// and 2.
void start_case()
{
    clear_scene();
    set_colour(0, 0x7C00);
    for (const u32 bank : {0, 2}) {
        set_colour(bank * BANK_COLOURS + 1, 0x001F);
        set_colour(FIRST_SPRITE_COLOUR + bank * BANK_COLOURS + 1, 0x03E0);
    }
    // With a step of 0 each column of BG2 would show the same texel. BG3 is left without a step,
    // and the quarter turn relies on that.
    io16(REG_BG2PA) = AFFINE_ONE;
}

// The map entries stay 0, so tile 0, solid in value 1, repeats over the whole layer. Priority 1
// leaves room for sprites in front and behind.
void red_background()
{
    io16(REG_DISPCNT) |= DISPCNT_BG0;
    io16(REG_BG0CNT) = WITH_MAP | make_field(BGCNT_PRIORITY, 1);
    std::memset(vram_area, 0x11, 32);
}

// 8 by 8 pixels, at column x of the top lines.
void green_sprite(u32 x, u32 mode, u32 priority)
{
    io16(REG_DISPCNT) |= DISPCNT_SPRITES;
    // The column doubles as the sprite's number, so of two sprites with equal priority the one
    // further left is in front.
    set_sprite(x, make_field(ATTR0_MODE, mode), x, make_field(ATTR2_PRIORITY, priority));
    std::memset(vram_area + SPRITE_TILES, 0x11, 32);
}

void set_effect(u32 effect, u32 first_targets, u32 second_targets)
{
    io16(REG_BLDCNT) =
        first_targets | make_field(BLDCNT_EFFECT, effect) | make_field(BLDCNT_SECOND_TARGETS, second_targets);
}

void set_alpha(u32 eva, u32 evb)
{
    io16(REG_BLDALPHA) = eva | make_field(BLDALPHA_EVB, evb);
}

struct Pixel {
    unsigned x;
    u16 colour;
};

struct Case {
    const char* name;
    void (*set_up)();
    unsigned y;
    std::vector<Pixel> pixels;
};

const Case CASES[] = {
    {"a flipped tile in the fourth block of a large text map",
     [] {
         io16(REG_DISPCNT) = DISPCNT_BG0;
         io16(REG_BG0CNT) = WITH_MAP | BGCNT_WIDE | BGCNT_TALL;
         io16(REG_BG0HOFS) = 250;
         io16(REG_BG0VOFS) = 290; // line 10 shows row 4 of the lower half's tile row 5
         // Column 12 is 12 + 250 = 262, column 6 of the right half. That half and the lower one
         // meet in the fourth block, 0x1800 bytes on. The flips turn texel (6, 4) into (1, 3).
         halfword_at(vram_area + MAP + 0x1800 + 5 * 64) = 3 | MAP_HFLIP | MAP_VFLIP | make_field(MAP_BANK, 2);
         vram_area[3 * 32 + 3 * 4] = 0x10; // texel (1, 3)
     },
     10,
     {{11, BLUE}, {12, RED}, {13, BLUE}}},
    {"text tiles past the end of video memory are transparent",
     [] {
         io16(REG_DISPCNT) = DISPCNT_BG0;
         io16(REG_BG0CNT) = BGCNT_256_COLOURS | make_field(BGCNT_CHARACTER_BLOCK, 3);
         std::memset(vram_area, 1, VRAM_SIZE);
         // Tile 767 from 0xC000 fills the last 64 bytes, up to 0x18000, and tile 768 would start
         // there. This must come after the memset, which also covers the map.
         word_at(vram_area) = 767 | 768 << 16;
     },
     0,
     {{7, RED}, {8, BLUE}}},
    {"a quarter turn walks down a column of the map, and wraps",
     [] {
         io16(REG_DISPCNT) = 2 | DISPCNT_BG3;
         io16(REG_BG3CNT) = WITH_MAP | BGCNT_WRAP;
         // PA stays 0 and PC is one, so x is held at 10 and y equals the column. The map is 128
         // pixels high, so column 147 repeats row 19.
         io16(REG_BG3PC) = AFFINE_ONE;
         affine_ref_x[1] = 10 * AFFINE_ONE;
         vram_area[MAP + 2 * 16 + 1] = 1;
         vram_area[64 + 3 * 8 + 2] = 1; // map pixel (10, 19)
     },
     0,
     {{18, BLUE}, {19, RED}, {147, RED}}},
    {"mode 3 shows direct colours, and the backdrop past its edge",
     [] {
         io16(REG_DISPCNT) = 3 | DISPCNT_BG2 | DISPCNT_SECOND_PAGE;
         affine_ref_x[0] = 100 * AFFINE_ONE;
         affine_ref_y[0] = 2 * AFFINE_ONE;
         // Column 139 is 100 + 139 = 239, the last of row 2, and the page bit has no effect. Green
         // 2 doubles to 4, which makes 0x0883. Column 138 is black, as a direct colour of 0 is
         // opaque.
         halfword_at(vram_area + 2 * 480 + 239 * 2) = 1 | 2 << 5 | 3 << 10;
     },
     0,
     {{138, 0}, {139, 0x0883}, {140, BLUE}}},
    {"index 0 of mode 4 shows the sprites behind it",
     [] {
         io16(REG_DISPCNT) = 4 | DISPCNT_BG2 | DISPCNT_SECOND_PAGE | DISPCNT_SPRITES;
         // The second page starts at 0xA000. BG2 has priority 0 and the sprite 1, so the sprite
         // shows just where the index is 0.
         vram_area[0xA001] = 1;
         set_sprite(0, 0, 0, 512 | make_field(ATTR2_PRIORITY, 1));
         std::memset(vram_area + SPRITE_TILES + 512 * 32, 0x11, 32);
     },
     0,
     {{0, GREEN}, {1, RED}, {8, BLUE}}},
    {"a sprite blends half and half with a mode 4 bitmap",
     [] {
         io16(REG_DISPCNT) = 4 | DISPCNT_BG2 | DISPCNT_SPRITES;
         // Four red pixels lie under the left half of the sprite. From column 4 the backdrop is
         // beneath it, which is no second target, so green stays whole.
         std::memset(vram_area, 1, 4);
         set_sprite(0, 0, 0, 512);
         std::memset(vram_area + SPRITE_TILES + 512 * 32, 0x11, 32);
         set_effect(EFFECT_ALPHA, LAYER_SPRITES, LAYER_BG2);
         set_alpha(8, 8);
     },
     0,
     {{0, 15 << 11 | 31 << 5}, {4, GREEN}, {8, BLUE}}},
    {"mode 3's colours darken",
     [] {
         io16(REG_DISPCNT) = 3 | DISPCNT_BG2;
         halfword_at(vram_area) = 0x7FFF;
         set_effect(EFFECT_DARKEN, LAYER_BG2, 0);
         io16(REG_BLDY) = 8;
     },
     0,
     {{0, 15 << 11 | 31 << 5 | 15}, {1, 0}}},
    {"mode 5's colours brighten",
     [] {
         io16(REG_DISPCNT) = 5 | DISPCNT_BG2;
         halfword_at(vram_area) = 0x001F;
         set_effect(EFFECT_BRIGHTEN, LAYER_BG2 | LAYER_BACKDROP, 0);
         io16(REG_BLDY) = 4;
     },
     0,
     {{0, 30 << 11 | 15 << 5 | 7}, {160, 7 << 11 | 15 << 5 | 30}}},
    {"the bitmap modes have sprite tiles from 512 up",
     [] {
         io16(REG_DISPCNT) = 3 | DISPCNT_SPRITES;
         set_sprite(0, 0, 0, 511);
         set_sprite(1, 0, 8, 512);
         std::memset(vram_area + SPRITE_TILES + 511 * 32, 0x11, 64);
     },
     0,
     {{7, BLUE}, {8, GREEN}}},
    {"mode 5 is 160 pixels wide",
     [] {
         io16(REG_DISPCNT) = 5 | DISPCNT_BG2;
         affine_ref_y[0] = AFFINE_ONE;
         halfword_at(vram_area + 320 + 159 * 2) = 0x03E0;
     },
     0,
     {{159, GREEN}, {160, BLUE}}},
    {"a flipped sprite over the top left corner, its second row of tiles on the sheet",
     [] {
         io16(REG_DISPCNT) = DISPCNT_SPRITES;
         set_sprite(0, 250, 509 | ATTR1_HFLIP | make_field(ATTR1_SIZE, 1), 4 | make_field(ATTR2_BANK, 2));
         vram_area[SPRITE_TILES + 37 * 32 + 1 * 4 + 1] = 0x01; // texel (10, 9)
     },
     3,
     {{1, BLUE}, {2, GREEN}, {3, BLUE}}},
    {"sprite tiles wrap at the end of their memory",
     [] {
         io16(REG_DISPCNT) = DISPCNT_SPRITES | DISPCNT_SPRITES_1D;
         // The second row of tiles starts at 1022 * 32 + 128 = 32832, which is 64 past the end of
         // the 32768 bytes.
         set_sprite(0, ATTR0_256_COLOURS, make_field(ATTR1_SIZE, 1), 1022);
         vram_area[SPRITE_TILES + 64] = 1; // texel (0, 8), two tiles on
     },
     8,
     {{0, GREEN}, {1, BLUE}}},
    {"a double-size sprite, stretched about its centre",
     [] {
         io16(REG_DISPCNT) = DISPCNT_SPRITES;
         set_sprite(0, ATTR0_AFFINE | ATTR0_DOUBLE_SIZE, 100 | make_field(ATTR1_GROUP, 25), 0);
         // Columns 102 and 103 are -6 and -5 from the centre at 108. Halved and rounded down, both
         // give -3, which is texel 1.
         set_sprite_parameters(25, AFFINE_ONE / 2, 0, 0, AFFINE_ONE);
         vram_area[SPRITE_TILES + 2 * 4] = 0x10; // texel (1, 2)
     },
     6,
     {{101, BLUE}, {102, GREEN}, {103, GREEN}, {104, BLUE}}},
    {"sprites cover the backgrounds of their own priority",
     [] {
         red_background();
         green_sprite(0, SPRITE_NORMAL, 1);
         green_sprite(8, SPRITE_NORMAL, 2);
     },
     0,
     {{7, GREEN}, {8, RED}}},
    {"alpha blending",
     [] {
         red_background();
         set_effect(EFFECT_ALPHA, LAYER_BG0, LAYER_BACKDROP);
         set_alpha(8, 4);
     },
     0,
     {{0, 15 << 11 | 7}}},
    {"alpha blending saturates",
     [] {
         red_background();
         set_colour(0, 20 | 20 << 5 | 4 << 10);
         set_colour(1, 20 | 20 << 5 | 8 << 10);
         set_effect(EFFECT_ALPHA, LAYER_BG0, LAYER_BACKDROP);
         // EVA 20 counts as 16, so blue is (8 * 16 + 4 * 12) / 16 = 11. Red comes to 35 and green
         // to 70, and both are cut to their maximum.
         set_alpha(20, 12);
     },
     0,
     {{0, 31 << 11 | 63 << 5 | 11}}},
    {"brightening leaves other layers alone",
     [] {
         red_background();
         green_sprite(8, SPRITE_NORMAL, 0);
         set_effect(EFFECT_BRIGHTEN, LAYER_BG0, 0);
         io16(REG_BLDY) = 8;
     },
     0,
     {{7, 30 << 11 | 31 << 5 | 15}, {8, GREEN}}},
    {"a semi-transparent sprite blends while the rest darkens",
     [] {
         red_background();
         green_sprite(0, SPRITE_SEMI_TRANSPARENT, 0);
         set_effect(EFFECT_DARKEN, LAYER_BG0, LAYER_BG0);
         set_alpha(8, 8);
         io16(REG_BLDY) = 4;
     },
     0,
     {{7, 15 << 11 | 31 << 5}, {8, 23 << 11}}},
    {"a semi-transparent sprite blends while the alpha effect has other first targets",
     [] {
         red_background();
         green_sprite(0, SPRITE_SEMI_TRANSPARENT, 0);
         set_effect(EFFECT_ALPHA, LAYER_BG0, LAYER_BG0 | LAYER_BACKDROP);
         set_alpha(8, 8);
     },
     0,
     {{7, 15 << 11 | 31 << 5}, {8, 15 << 11 | 15}}},
    {"a semi-transparent sprite over another sprite blends with the layer beneath both",
     [] {
         red_background();
         green_sprite(8, SPRITE_NORMAL, 0);
         // Sprite 4 is in front of sprite 8 in columns 8 to 11, yet blends with the red layer
         // below: two greens would give no red.
         green_sprite(4, SPRITE_SEMI_TRANSPARENT, 0);
         set_effect(EFFECT_NONE, 0, LAYER_BG0);
         set_alpha(8, 8);
     },
     0,
     {{4, 15 << 11 | 31 << 5}, {11, 15 << 11 | 31 << 5}, {12, GREEN}}},
    {"WIN0 wraps and lies over WIN1, and both over the OBJ window",
     [] {
         red_background();
         green_sprite(36, SPRITE_OBJ_WINDOW, 0);
         io16(REG_DISPCNT) |= DISPCNT_WIN0 | DISPCNT_WIN1 | DISPCNT_OBJ_WINDOW;
         io16(REG_WIN0H) = 200 << 8 | 32;
         io16(REG_WIN0V) = 128 << 8 | 32;
         io16(REG_WIN1H) = 16 << 8 | 40;
         io16(REG_WIN1V) = 64 << 8 | 255;
         io16(REG_WININ) = LAYER_BG0 | make_field(WININ_WIN1, LAYER_BG0 | WINDOW_EFFECTS);
         io16(REG_WINOUT) = make_field(WINOUT_OBJ_WINDOW, LAYER_BG0);
         set_effect(EFFECT_DARKEN, LAYER_BG0 | LAYER_BACKDROP, 0);
         // Full darkening makes black, which marks the columns where effects are allowed: 32 to
         // 39, in WIN1 but outside WIN0. The OBJ window sprite covers 36 to 43 and decides from 40
         // on. From 44 to 199 no layer is let in.
         io16(REG_BLDY) = 16;
     },
     0,
     {{31, RED}, {32, 0}, {39, 0}, {40, RED}, {43, RED}, {44, BLUE}, {199, BLUE}, {200, RED}}},
    {"forced blank is white",
     [] {
         red_background();
         io16(REG_DISPCNT) |= DISPCNT_FORCED_BLANK;
     },
     159,
     {{0, 0xFFFF}, {239, 0xFFFF}}},
};

TEST(KnownPixels, ComeOutOfTheModelAndTheRenderer)
{
    for (const Case& known : CASES) {
        // set_up counts on a fresh scene, since the helpers add bits to DISPCNT and a case sets
        // just the registers it needs.
        start_case();
        known.set_up();
        const Line modelled = modelled_line(known.y);
        const Line rendered = rendered_line(known.y);
        for (const auto [x, colour] : known.pixels) {
            // Both are held to the literals, as a mistake the two shared would pass a comparison
            // of one with the other.
            EXPECT_EQ(modelled[x], colour) << known.name << ", column " << x;
            EXPECT_EQ(rendered[x], colour) << known.name << ", column " << x;
        }
    }
}

} // namespace
