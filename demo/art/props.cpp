// The rings and the trees. Their measures are fractions of the picture, which is painted at several sizes.
#include "demo/art/art.h"
#include "demo/art/canvas.h"

namespace {

// Index 0 is transparent in a sprite and 1 belongs to the outline, so the tube's shades start at
// 2. The stops of RING_COLOURS must agree.
constexpr Ramp GOLD{2, 15};
constexpr u8 RING_EDGE = 1;

// Conifers and broadleaves share TREE_COLOURS, so a change to these indices must be matched by its
// stops.
constexpr Ramp NEEDLES{1, 6};
constexpr Ramp GREEN_LEAVES{2, 8};
constexpr Ramp AUTUMN_LEAVES{9, 13};
constexpr u8 BARK = 14;
constexpr u8 SHADOW = 15;

// A polished tube, lit from the upper left.
template <int size>
constexpr auto paint_ring()
{
    // Half the tube's width, as a part of the radius. Small pictures get a relatively thicker
    // tube: 0.175 at size 16, about 0.119 at size 64.
    constexpr double THICKNESS = 0.1 + 1.2 / size;
    Canvas<size, size> canvas;
    canvas.ellipse({size / 2, size / 2}, {size / 2 - 1, size / 2 - 1}, [](double u, double v, int, int) {
        // Runs from -1 at the tube's inner edge through 0 along its middle to 1 at the outer edge.
        // At size 16 the hole lies within 1 - 2 * 0.175 = 0.65 of the radius.
        const double outwards = (__builtin_sqrt(u * u + v * v) - 1) / THICKNESS + 1;
        if (outwards < -1)
            return u8(0);
        // (0.6, 0.8) points to the lower right. On the outer edge the upper left gets 0.42 + 0.3 =
        // 0.72 and the lower right 0.12; on the inner edge it is the reverse, which makes the tube
        // look round.
        return GOLD.at(0.42 + 0.45 * (1 - outwards * outwards) - 0.3 * outwards * (0.6 * u + 0.8 * v));
    });
    canvas.outline(RING_EDGE);
    return canvas.tiles();
}

template <int size>
constexpr Canvas<size, size> trunk_and_shadow()
{
    Canvas<size, size> canvas;
    // The shadow goes first because the trunk's foot, at 0.89, reaches into it.
    canvas.ellipse({0.5 * size, 0.93 * size}, {0.3 * size, 0.06 * size}, [](auto...) { return SHADOW; });
    canvas.stroke({0.5 * size, 0.6 * size}, {0.5 * size, 0.89 * size}, 0.035 * size, 0.045 * size, BARK);
    return canvas;
}

// Tiers of boughs, each shading the one below.
template <int size>
constexpr auto paint_conifer()
{
    constexpr int TIERS = 5;
    auto canvas = trunk_and_shadow<size>();
    // Works from the lowest tier up, so that each overlaps the next: tier 3 hangs down to 0.69,
    // while tier 4 starts at 0.5.
    for (int tier = TIERS - 1; tier >= 0; tier--) {
        const double top = 0.125 * tier * size, height = (0.24 + 0.025 * tier) * size;
        const double half_width = (0.11 + 0.052 * tier) * size;
        for (int x = size / 2 - half_width; x <= size / 2 + half_width; x++) {
            const double across = (x + 0.5 - size / 2) / half_width;
            const double hem = top + height * (1 - 0.12 * scatter(x, tier));
            // The slope starts at the tip in the middle and 0.9 of the height down at the sides.
            for (int y = top + height * __builtin_fabs(across) * 0.9; y < hem; y++)
                canvas.put(x, y, NEEDLES.dithered(0.75 * (y - top) / height - 0.4 * across - 0.08, x, y));
        }
    }
    return canvas.tiles();
}

// Clumps of leaves on a short trunk.
template <int size, Ramp leaves>
constexpr auto paint_broadleaf()
{
    constexpr Point CLUMPS[] = {{0.5, 0.2},   {0.33, 0.32}, {0.67, 0.33}, {0.24, 0.52},
                                {0.76, 0.54}, {0.5, 0.4},   {0.62, 0.62}, {0.39, 0.61}};
    auto canvas = trunk_and_shadow<size>();
    for (Point clump : CLUMPS) {
        // Clumps to the upper left are brighter: {0.5, 0.2} gets 0.66, {0.76, 0.54} only about
        // 0.29.
        const double exposure = 1.05 - 0.5 * clump.x - 0.7 * clump.y;
        canvas.ellipse({clump.x * size, clump.y * size}, {0.18 * size, 0.16 * size},
                       [&](double u, double v, int x, int y) {
                           return leaves.at(exposure - 0.15 * u - 0.25 * v + 0.22 * (scatter(x, y) - 0.5));
                       });
    }
    return canvas.tiles();
}

constexpr Prop CONIFER_TILES = {PACKED<paint_conifer<16>>.bytes, PACKED<paint_conifer<32>>.bytes,
                                PACKED<paint_conifer<64>>.bytes};

template <Ramp leaves>
constexpr Prop BROADLEAF_TILES = {PACKED<paint_broadleaf<16, leaves>>.bytes,
                                  PACKED<paint_broadleaf<32, leaves>>.bytes,
                                  PACKED<paint_broadleaf<64, leaves>>.bytes};

} // namespace

constexpr Prop RING_TILES = {PACKED<paint_ring<16>>.bytes, PACKED<paint_ring<32>>.bytes,
                             PACKED<paint_ring<64>>.bytes};
constexpr std::array<Prop, TREE_KINDS> TREE_TILES = {CONIFER_TILES, BROADLEAF_TILES<GREEN_LEAVES>,
                                                     BROADLEAF_TILES<AUTUMN_LEAVES>};

constexpr Bank RING_COLOURS = gradient<BANK_COLOURS>(
    {{RING_EDGE, 0x682820}, {5, 0xB05810}, {9, 0xF0A818}, {13, 0xF8E060}, {15, 0xF8F8E8}});

// clang-format off
constexpr Bank TREE_COLOURS = gradient<BANK_COLOURS>({
    {1, 0x102030}, {4, 0x286040}, {6, 0x689838}, {8, 0xD8D868},
    {9, 0x502028}, {11, 0xB85028}, {13, 0xF8B848},
    {BARK, 0x382028}, {SHADOW, 0x204830},
});
// clang-format on
