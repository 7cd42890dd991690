// The game's pictures and its one sample. The files in this folder paint and pack them while they are
// compiled.
#pragma once

#include "demo/art/colour.h"
#include "video/registers.h"

#include <span>
#include <string_view>

using Bank = Colours<BANK_COLOURS>;
using Packed = const u8*; // LZ77

constexpr u32 TILE_BYTES = TILE_SIZE * TILE_SIZE / 2; // in 16 colours

// The first line of the ground, and the colour that everything far away fades to.
constexpr int HORIZON = 68;
constexpr u32 HAZE = 0xF8B898;

// sky.cpp. The panoramas join up at their ends, and their top left tile is empty. The sun is 64 pixels
// square, in two upright strips.
constexpr int PANORAMA_WIDTH = 512;
constexpr int CLOUDS_HEIGHT = 48;
constexpr int MOUNTAINS_HEIGHT = 40;
extern const Colours<HORIZON> SKY_COLOURS;
extern const Packed CLOUD_TILES, MOUNTAIN_TILES, SUN_TILES;
extern const Bank CLOUD_COLOURS, MOUNTAIN_COLOURS, SUN_COLOURS;

// ground.cpp: a square that joins up at its edges.
constexpr u32 GROUND_SIZE_BITS = 10;
constexpr u32 GROUND_COLOUR_COUNT = 144;
constexpr u32 FIRST_GLINT_COLOUR = 136; // these are cycled, to make the water sparkle
constexpr u32 GLINT_COLOUR_COUNT = 8;
extern const Packed GROUND_TILES, GROUND_MAP;
extern const Colours<GROUND_COLOUR_COUNT> GROUND_COLOURS;

enum TreeKind : u8 { CONIFER, OAK, BEECH, TREE_KINDS };

struct Tree {
    u16 x, y;
    TreeKind kind;
};

extern const std::span<const Tree> TREES;

// bird.cpp: one wing beat, as unpacked sprites of 64 by 64 pixels.
constexpr u32 BIRD_POSES = 8;
constexpr u32 BIRD_POSE_BYTES = 64 * TILE_BYTES;
extern const std::array<const u8*, BIRD_POSES> BIRD_TILES;
extern const Bank BIRD_COLOURS;

// props.cpp. What is seen from near and far is painted 16, 32 and 64 pixels square.
constexpr u32 PROP_SIZES = 3;
using Prop = std::array<Packed, PROP_SIZES>;
extern const Prop RING_TILES;
extern const std::array<Prop, TREE_KINDS> TREE_TILES;
extern const Bank RING_COLOURS, TREE_COLOURS;

// lettering.cpp. The font has a tile for each character; `*` and `.` are a lit and an unlit sun, and `~` and
// `'` a large and a small spark. The large digits are 16 pixels square, and the logo is sprites of 64 by 32.
constexpr std::string_view FONT_CHARACTERS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+!*.~'";
constexpr int FONT_ADVANCE = 6;
constexpr int LOGO_WIDTH = 192;
extern const Packed FONT_TILES, LARGE_DIGIT_TILES, LOGO_TILES;
extern const Bank GOLD_COLOURS, WHITE_COLOURS;

u32 glyph_of(char character);

// cry.cpp. The rate gives a whole number of samples in each frame.
constexpr u32 SAMPLES_PER_FRAME = 224;
constexpr u32 CYCLES_PER_SAMPLE = CYCLES_PER_FRAME / SAMPLES_PER_FRAME;
extern const std::span<const s8> CRY;
