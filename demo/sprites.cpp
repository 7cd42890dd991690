/*
 * Builds each frame's sprites in a RAM copy of the sprite table. Sprites and transforms are added
 * between two calls of sprites_show, which copies the table out and empties the list. Tiles are
 * handed out in sequence and are not given back.
 */
#include "demo/sprites.h"

#include "demo/runtime/bios_calls.h"

namespace {

struct OamEntry {
    u16 attr0, attr1, attr2;
    // Not this sprite's own: four entries in a row hold the four numbers of one transform.
    s16 parameter;
};

constexpr u32 ENTRIES_PER_GROUP = OAM_GROUP_BYTES / OAM_ENTRY_BYTES;
constexpr u32 GROUP_COUNT = SPRITE_COUNT / ENTRIES_PER_GROUP;

alignas(4) OamEntry entries[SPRITE_COUNT];
u32 entry_count;
u32 group_count;
ObjAffineSource last_transform;
u32 tile_count;

bool on_screen(Pixel top_left, s32 width, s32 height)
{
    return top_left.x > -width && top_left.x < SCREEN_WIDTH && top_left.y > -height &&
           top_left.y < SCREEN_HEIGHT;
}

void add_entry(const Look& look, Pixel top_left, u32 attr0, u32 attr1)
{
    if (entry_count == SPRITE_COUNT)
        return;
    OamEntry& entry = entries[entry_count++];
    // The mask wraps a negative position, which the display shows as partly off the top.
    entry.attr0 = attr0 | look.shape.attr0 | make_field(ATTR0_MODE, look.mode) | (top_left.y & ATTR0_Y);
    entry.attr1 = attr1 | look.shape.attr1 | (top_left.x & ATTR1_X);
    entry.attr2 = look.tile | make_field(ATTR2_PRIORITY, look.priority) | make_field(ATTR2_BANK, look.bank);
}

// Makes the last parameter group hold this transform. Distant neighbours are often the same size, and share
// one.
bool use_transform(s16 scale, u16 angle)
{
    // The last transform counts only if this frame has made one.
    if (group_count > 0 && last_transform.scale_x == scale && last_transform.angle == angle)
        return true;
    if (group_count == GROUP_COUNT)
        return false;
    last_transform = {scale, scale, angle};
    bios_obj_affine_set(last_transform, &entries[group_count++ * ENTRIES_PER_GROUP].parameter,
                        OAM_ENTRY_BYTES);
    return true;
}

} // namespace

u32 sprite_tiles_reserve(u32 bytes)
{
    const u32 first = tile_count;
    tile_count += bytes / TILE_BYTES;
    return first;
}

u32 sprite_tiles_load(Packed tiles)
{
    const u32 first = sprite_tiles_reserve(unpacked_size(word_at(tiles)));
    bios_lz77_to_vram(tiles, sprite_tile_address(first));
    return first;
}

void* sprite_tile_address(u32 tile)
{
    return memory_at<void>(REGION_VRAM, SPRITE_TILES_OFFSET + tile * TILE_BYTES);
}

void sprite_add(const Look& look, Pixel top_left)
{
    if (on_screen(top_left, look.shape.width, look.shape.height))
        add_entry(look, top_left, 0, 0);
}

void sprite_add_transformed(const Look& look, Pixel centre, s32 width, Angle angle)
{
    // The display cuts a transformed sprite off at its box, so an enlarged one gets a box of twice
    // the size.
    const bool doubled = width > look.shape.width;
    const s32 box_width = look.shape.width << doubled, box_height = look.shape.height << doubled;
    const Pixel top_left = {centre.x - box_width / 2, centre.y - box_height / 2};
    // Tested first, so that sprites out of sight use up no transform. The scale is texture pixels
    // per screen pixel: a width of 32 drawn at 16 gives 2.
    if (on_screen(top_left, box_width, box_height) &&
        use_transform(look.shape.width * AFFINE_ONE / width, -angle))
        add_entry(look, top_left, ATTR0_AFFINE | (doubled ? ATTR0_DOUBLE_SIZE : 0),
                  make_field(ATTR1_GROUP, group_count - 1));
}

void sprites_show()
{
    // Hides leftovers of the last frame. The parameters stay, as transforms in use may lie in
    // these entries.
    for (u32 i = entry_count; i < SPRITE_COUNT; i++)
        entries[i].attr0 = ATTR0_HIDDEN;
    dma_copy(entries, memory_at<void>(REGION_OAM), sizeof entries);
    entry_count = group_count = 0;
}
