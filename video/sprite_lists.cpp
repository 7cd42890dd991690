/*
 * Decodes sprite attribute memory and sorts the enabled sprites into lists by screen line and
 * priority, with a separate list for the OBJ window. sprite_lists_rebuild empties the counts, then
 * takes each sprite through is_enabled, decode and add_to_lists. The lists hold numbers that index
 * decoded_sprites. The layer stack and the compositor read the counts, so a rebuild has to come
 * before them when the attributes or the display mode change.
 */
#include "video/sprite_lists.h"

#include "core/memory.h"

#include <algorithm>
#include <cstring>

// A disabled sprite keeps its old record, so only numbers taken from a list lead to current data.
Sprite decoded_sprites[SPRITE_COUNT];
// Only the first sprite_line_counts entries of a list are valid. There is room for all sprites on
// one line.
u8 sprite_line_lists[SPRITE_LIST_COUNT][SCREEN_HEIGHT][SPRITE_COUNT];
u32 sprite_line_counts[SPRITE_LIST_COUNT][SCREEN_HEIGHT];
u32 semi_sprite_counts[SCREEN_HEIGHT];

namespace {

// By shape (square, wide, tall) and size.
constexpr u8 sprite_width_table[3][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}};
// There is no row for SHAPE_INVALID; is_enabled must reject it before decode uses the shape as an
// index.
constexpr u8 sprite_height_table[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};

constexpr u32 TILE_NUMBER_BYTES = 32; // whatever the number of colours
constexpr u32 X_BITS = 9;
constexpr s32 Y_RANGE = 256;

// The bitmaps take up the lower half of sprite tile memory.
constexpr u32 FIRST_TILE_IN_BITMAP_MODES = 512;

struct Attributes {
    u16 attr0, attr1, attr2;
};

Attributes read_attributes(unsigned number)
{
    const u8* entry = oam_area + number * OAM_ENTRY_BYTES;
    return {halfword_at(entry), halfword_at(entry + 2), halfword_at(entry + 4)};
}

bool is_enabled(Attributes attributes, u32 display_mode)
{
    const auto [attr0, attr1, attr2] = attributes;
    // For an affine sprite the same bit means double size, so it hides only the others.
    if ((attr0 & ATTR0_HIDDEN) && !(attr0 & ATTR0_AFFINE))
        return false;
    if (get_field(attr0, ATTR0_SHAPE) == SHAPE_INVALID || get_field(attr0, ATTR0_MODE) == SPRITE_MODE_INVALID)
        return false;
    // Tile 512 starts at 512 * 32 bytes = 16 KB, halfway through the 32 KB of sprite tiles.
    return display_mode < FIRST_BITMAP_MODE || get_field(attr2, ATTR2_TILE) >= FIRST_TILE_IN_BITMAP_MODES;
}

Sprite decode(Attributes attributes)
{
    const auto [attr0, attr1, attr2] = attributes;
    const s32 y = get_field(attr0, ATTR0_Y);
    const u32 shape = get_field(attr0, ATTR0_SHAPE);
    const u32 size = get_field(attr1, ATTR1_SIZE);
    const s32 width = sprite_width_table[shape][size];
    const s32 height = sprite_height_table[shape][size];
    const s32 box_scale = attr0 & ATTR0_DOUBLE_SIZE ? 2 : 1;
    const bool has_256_colours = attr0 & ATTR0_256_COLOURS;
    // A sprite with 256 colours ignores its bank and starts at index 256; with 16 colours, bank 3
    // starts at 256 + 48 = 304.
    const u32 bank = has_256_colours ? 0 : get_field(attr2, ATTR2_BANK);
    // The four parameters lie 8 bytes apart in the fourth halfwords of a group: group 2 has them
    // at bytes 70, 78, 86 and 94. They are read for every decoded sprite but mean something only
    // for affine ones.
    const u8* group = oam_area + get_field(attr1, ATTR1_GROUP) * OAM_GROUP_BYTES + OAM_PARAMETER_OFFSET;
    const auto parameter = [group](unsigned n) { return s16(halfword_at(group + n * OAM_ENTRY_BYTES)); };

    // Positions wrap: an x of 0x1F0 becomes -16 and a y of 250 becomes -6, so a sprite can enter
    // from the left or the top. The flip bits overlap the group number and count only when the
    // sprite is not affine.
    return {
        .x = sign_extend(attr1, X_BITS),
        .y = y > SCREEN_HEIGHT ? y - Y_RANGE : y,
        .box_width = width * box_scale,
        .box_height = height * box_scale,
        .width = width,
        .height = height,
        .tiles = get_field(attr2, ATTR2_TILE) * TILE_NUMBER_BYTES,
        .first_index = FIRST_SPRITE_COLOUR + bank * BANK_COLOURS,
        .mode = u8(get_field(attr0, ATTR0_MODE)),
        .priority = u8(get_field(attr2, ATTR2_PRIORITY)),
        .has_256_colours = has_256_colours,
        .affine = bool(attr0 & ATTR0_AFFINE),
        .hflip = bool(attr1 & ATTR1_HFLIP),
        .vflip = bool(attr1 & ATTR1_VFLIP),
        .pa = parameter(0),
        .pb = parameter(1),
        .pc = parameter(2),
        .pd = parameter(3),
    };
}

void add_to_lists(unsigned number)
{
    const Sprite& sprite = decoded_sprites[number];
    if (sprite.x + sprite.box_width <= 0 || sprite.x >= SCREEN_WIDTH)
        return;

    // OBJ window sprites stay out of the priority lists, so they add no entry to the layer stack.
    const unsigned list = sprite.mode == SPRITE_OBJ_WINDOW ? OBJ_WINDOW_LIST : sprite.priority;
    const bool semi_transparent = sprite.mode == SPRITE_SEMI_TRANSPARENT;
    const s32 bottom = std::min(sprite.y + sprite.box_height, SCREEN_HEIGHT);
    for (s32 line = std::max(sprite.y, 0); line < bottom; line++) {
        sprite_line_lists[list][line][sprite_line_counts[list][line]++] = u8(number);
        semi_sprite_counts[line] += semi_transparent;
    }
}

} // namespace

void sprite_lists_rebuild(u32 display_mode)
{
    // add_to_lists appends at the counts, so they must be zero before the first sprite is added.
    std::memset(sprite_line_counts, 0, sizeof sprite_line_counts);
    std::memset(semi_sprite_counts, 0, sizeof semi_sprite_counts);

    // Going from the highest number down puts lower numbers later in each list, so drawing a list
    // from its start leaves them in front.
    for (unsigned number = SPRITE_COUNT; number-- > 0;) {
        const Attributes attributes = read_attributes(number);
        if (is_enabled(attributes, display_mode)) {
            decoded_sprites[number] = decode(attributes);
            add_to_lists(number);
        }
    }
}
