/*
 * Turns the bird, sun, rings and trees into sprites as the camera sees them. scenery_load must
 * first place their tiles in video memory. Each frame, scenery_draw collects the rings and trees
 * in view, sorted by distance, and lists them after the bird and the sun, since of sprites with
 * equal priority the one listed first lies in front. It also chooses the bird's pose, which
 * scenery_show then copies into the bird's tiles.
 */
#include "demo/scenery.h"

#include "demo/runtime/cartridge.h"
#include "demo/sprites.h"

#include <algorithm>

namespace {

constexpr s32 NEAREST = 44 * UNIT;
constexpr s32 TREE_SIZE = 30 * UNIT;
constexpr s32 TREE_RANGE = 480 * UNIT;
constexpr s32 TREE_GROWTH_RANGE = 64 * UNIT;

// The first tile of each of a prop's pictures.
using PropTiles = std::array<u32, PROP_SIZES>;

PropTiles ring_tiles;
std::array<PropTiles, TREE_KINDS> tree_tiles;
u32 sun_tile, bird_tile;
// Set by draw_bird for scenery_show, as video memory has room reserved for one pose.
u32 bird_pose;

struct Sighting {
    Bearing centre;
    s32 size;
    const PropTiles* tiles;
    u32 bank;
    Priority priority;
};

// What is in view, nearest first. When there is too much, the farthest is forgotten.
class Sightings {
public:
    void add(const Sighting& sighting)
    {
        const auto nearer = [&](u32 i) { return sighting.centre.ahead < order[i]->centre.ahead; };
        // When the list is full, a newcomer must be nearer than the last entry, whose slot it then
        // takes over.
        if (count == CAPACITY && !nearer(count - 1))
            return;
        Sighting* slot = count < CAPACITY ? &slots[count++] : order[count - 1];
        *slot = sighting;
        // An insertion sort that moves pointers and not whole sightings. Of two at the same
        // distance, the one added first stays in front.
        u32 i = count - 1;
        for (; i > 0 && nearer(i - 1); i--)
            order[i] = order[i - 1];
        order[i] = slot;
    }

    void clear() { count = 0; }
    std::span<Sighting* const> all() const { return {order, count}; }

private:
    static constexpr u32 CAPACITY = 56;

    Sighting slots[CAPACITY];
    Sighting* order[CAPACITY];
    u32 count;
};

Sightings sightings;

PropTiles load_prop(const Prop& prop)
{
    PropTiles tiles;
    std::ranges::transform(prop, tiles.begin(), sprite_tiles_load);
    return tiles;
}

// The screen's edge is 3/4 as far to the side as it is ahead.
bool in_view(Bearing bearing, s32 size)
{
    // Half the object's size is added so that it stays in view until its far edge has left.
    const s32 half_width = bearing.ahead * 3 / 4 + size / 2;
    return bearing.ahead > NEAREST && bearing.right > -half_width && bearing.right < half_width;
}

// The nearest of the ground's repeats.
s32 shortest(u32 offset)
{
    // An offset of three quarters of the ground's size becomes minus one quarter: the copy behind
    // is nearer.
    return sign_extend(offset, GROUND_SIZE_BITS + AFFINE_FRACTION_BITS);
}

// Trees grow out of the haze rather than appear at once.
IWRAM_CODE ARM_CODE void sight_trees(const Camera& camera)
{
    const Direction facing(camera.heading);
    for (const Tree& tree : TREES) {
        Bearing bearing = facing.bearing(shortest(tree.x * UNIT - camera.place.x),
                                         shortest(tree.y * UNIT - camera.place.y), -camera.place.altitude);
        if (bearing.ahead >= TREE_RANGE || !in_view(bearing, TREE_SIZE))
            continue;
        // Nothing at 480 units, half size at 448 and full size from 416 inwards.
        const s32 size =
            TREE_SIZE * std::min(TREE_RANGE - bearing.ahead, TREE_GROWTH_RANGE) / TREE_GROWTH_RANGE;
        // Below 180 units this is 0, and then it rises by one every 60 units up to 5, the last of
        // the tree banks.
        const u32 haze = std::max(bearing.ahead * s32(HAZE_STEPS + 2) / TREE_RANGE - 2, 0);
        // The sprite is placed by its centre, so this lifts it until its foot is about on the
        // ground.
        bearing.up += size * 7 / 16;
        sightings.add({bearing, size, &tree_tiles[tree.kind], BANK_TREES + haze, PRIORITY_GROUND});
    }
}

void sight_rings(const Camera& camera, std::span<const Place> rings)
{
    const Direction facing(camera.heading);
    for (const Place& ring : rings) {
        const Bearing bearing = facing.bearing(camera.place, ring);
        if (in_view(bearing, 2 * RING_RADIUS))
            sightings.add({bearing, 2 * RING_RADIUS, &ring_tiles, BANK_RING, PRIORITY_FRONT});
    }
}

// With the smallest picture that need not be enlarged.
void draw_sighting(const Sighting& sighting)
{
    const s32 width = apparent(sighting.size, sighting.centre.ahead);
    // This also keeps out a width of zero, by which sprite_add_transformed would divide.
    if (width < 2)
        return;
    // Up to 16 pixels takes picture 0, up to 32 picture 1 and anything wider picture 2.
    const u32 picture = (width > 16) + (width > 32);
    const Look look = {square_shape(picture + 1), (*sighting.tiles)[picture], sighting.bank,
                       sighting.priority};
    sprite_add_transformed(look, project(sighting.centre), width);
}

void draw_bird(const Camera& camera, const Bird& bird)
{
    constexpr s32 BANK_PER_TURN = 24;
    bird_pose = bird.pose();
    sprite_add_transformed({SHAPE_64, bird_tile, BANK_BIRD, PRIORITY_FRONT}, bird_on_screen(camera, bird),
                           SHAPE_64.width, bird.turn * BANK_PER_TURN);
}

// In slices, of which none may lie under the ground: that must blend with the haze alone.
void draw_sun(const Camera& camera, s32 daylight)
{
    constexpr s32 RADIUS = 32;
    constexpr s32 HIGHEST = 30;
    constexpr s32 LOWEST = -12;
    // From 30 pixels above the horizon at full daylight, through 9 at half, to 12 below it at
    // none.
    const s32 height = LOWEST + (HIGHEST - LOWEST) * daylight / FULL_DAYLIGHT;
    const Pixel centre = {SCREEN_WIDTH / 2 - sky_shift(camera.heading), HORIZON - height};

    Look slice = {SHAPE_32_BY_8, sun_tile, BANK_SUN, PRIORITY_SKY, SPRITE_SEMI_TRANSPARENT};
    for (s32 x = centre.x - RADIUS; x < centre.x + RADIUS; x += slice.shape.width) {
        for (s32 y = centre.y - RADIUS; y < centre.y + RADIUS; y += slice.shape.height) {
            // At its lowest, the sun's top is 20 pixels above the horizon, so two rows of slices
            // remain.
            if (y + slice.shape.height <= HORIZON)
                sprite_add(slice, {x, y});
            // Skipped slices have tiles too, so this counts them all, down each column in turn.
            slice.tile += slice.shape.tiles();
        }
    }
}

} // namespace

void scenery_load()
{
    ring_tiles = load_prop(RING_TILES);
    std::ranges::transform(TREE_TILES, tree_tiles.begin(), load_prop);
    sun_tile = sprite_tiles_load(SUN_TILES);
    bird_tile = sprite_tiles_reserve(BIRD_POSE_BYTES);
}

Pixel bird_on_screen(const Camera& camera, const Bird& bird)
{
    return project(Direction(camera.heading).bearing(camera.place, bird.place));
}

void scenery_draw(const Camera& camera, const Bird& bird, std::span<const Place> rings, s32 daylight)
{
    draw_bird(camera, bird);
    draw_sun(camera, daylight);

    sightings.clear();
    sight_rings(camera, rings);
    sight_trees(camera);
    // Nearest first, so that if the sprites run out, the most distant objects are lost.
    for (const Sighting* sighting : sightings.all())
        draw_sighting(*sighting);
}

void scenery_show()
{
    dma_copy(BIRD_TILES[bird_pose], sprite_tile_address(bird_tile), BIRD_POSE_BYTES);
}
