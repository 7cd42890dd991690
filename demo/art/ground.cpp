// The land: lakes, fields and woods, coloured by height like a relief map.
//
// The corners of the map's cells have whole levels of height. A cell's tile is chosen by its lowest corner
// and by which of the four lie higher, so 16 levels need exactly the 256 tiles that the background can have.
#include "bios/tables.h"
#include "demo/art/art.h"
#include "demo/art/canvas.h"

namespace {

constexpr u32 CELLS = (1 << GROUND_SIZE_BITS) / TILE_SIZE; // each way
constexpr int LEVELS = 16;
constexpr int COLOURS_PER_LEVEL = 8;
constexpr int SHORE_LEVEL = 5;
constexpr int WOOD_LEVEL = 10;
constexpr int CONIFER_LEVEL = 11;

constexpr u32 TILES_PER_LEVEL = 16;
constexpr u32 DECORATED = 15; // no cell has four raised corners, so this tile is a second flat one
constexpr u8 FIRST_FLOWER_COLOUR = 132;

struct Wave {
    int across, down; // whole waves over the map, so that its edges meet
    int phase;
    double height;
};

constexpr Wave WAVES[] = {{1, 2, 10, 2.3},   {3, -1, 90, 2.0},  {2, 3, 200, 1.5}, {-4, 3, 40, 1.1},
                          {6, 2, 150, 0.65}, {1, -7, 70, 0.55}, {9, 7, 0, 0.22}};

struct Relief {
    u8 levels[CELLS][CELLS];

    constexpr int at(u32 x, u32 y) const { return levels[y % CELLS][x % CELLS]; }
};

constexpr Relief RELIEF = [] {
    constexpr double MEAN_LEVEL = 8.0;
    Relief relief{};
    const s16* sines = SINES.data();
    for (u32 y = 0; y < CELLS; y++) {
        for (u32 x = 0; x < CELLS; x++) {
            double sum = 0;
            for (const Wave& wave : WAVES) {
                const u32 step = (x * wave.across + y * wave.down) * (SINE_STEPS / CELLS) + wave.phase;
                sum += wave.height * sines[step % SINE_STEPS];
            }
            const int level = MEAN_LEVEL + sum / (1 << SINE_FRACTION_BITS);
            relief.levels[y][x] = level < 0 ? 0 : level < LEVELS ? level : LEVELS - 1;
        }
    }
    return relief;
}();

constexpr auto lay_map()
{
    ByteBuffer<CELLS * CELLS> map;
    for (u32 y = 0; y < CELLS; y++) {
        for (u32 x = 0; x < CELLS; x++) {
            const int a = RELIEF.at(x, y), b = RELIEF.at(x + 1, y);
            const int c = RELIEF.at(x, y + 1), d = RELIEF.at(x + 1, y + 1);
            const int level = std::min(std::min(a, b), std::min(c, d));
            const u32 raised = (a > level) | (b > level) << 1 | (c > level) << 2 | (d > level) << 3;
            const bool decorated = raised == 0 && scatter(x, y) < 0.3;
            map.append(level * TILES_PER_LEVEL + (decorated ? DECORATED : raised));
        }
    }
    return map;
}

// Glints on water and flowers on open land; 0 for none.
constexpr u8 decoration(int level, u32 x, u32 y)
{
    if (level < SHORE_LEVEL)
        return y == 3 && x >= 2 && x < 6 ? FIRST_GLINT_COLOUR + (x + 3 * level) % GLINT_COLOUR_COUNT : 0;
    if (level > SHORE_LEVEL && level < WOOD_LEVEL && scatter(x + 8 * y, level) < 0.06)
        return FIRST_FLOWER_COLOUR + level % 4;
    return 0;
}

constexpr u8 ground_ink(u32 tile, u32 x, u32 y)
{
    const int level = tile / TILES_PER_LEVEL;
    u32 raised = tile % TILES_PER_LEVEL;
    if (raised == DECORATED) {
        if (const u8 ink = decoration(level, x, y))
            return ink;
        raised = 0;
    }

    const double u = (x + 0.5) / TILE_SIZE, v = (y + 0.5) / TILE_SIZE;
    const double rise =
        lerp(lerp(bit(raised, 0), bit(raised, 1), u), lerp(bit(raised, 2), bit(raised, 3), u), v);
    const double roughness = level < SHORE_LEVEL ? 1.5 : 3.5;
    return 3 + (level + rise) * COLOURS_PER_LEVEL + roughness * (scatter(x + 8 * y, tile) - 0.5);
}

constexpr auto paint_tiles()
{
    ByteBuffer<LEVELS * TILES_PER_LEVEL * TILE_SIZE * TILE_SIZE> tiles;
    for (u32 tile = 0; tile < LEVELS * TILES_PER_LEVEL; tile++)
        for (u32 y = 0; y < TILE_SIZE; y++)
            for (u32 x = 0; x < TILE_SIZE; x++)
                tiles.append(ground_ink(tile, x, y));
    return tiles;
}

// Most trees stand in the woods, and a few by the water.
constexpr auto PLANTED = [] {
    std::array<Tree, 224> trees{};
    u32 attempt = 0;
    for (Tree& tree : trees) {
        int level;
        do {
            attempt++;
            tree.x = scatter(attempt, 1) * CELLS * TILE_SIZE;
            tree.y = scatter(attempt, 2) * CELLS * TILE_SIZE;
            level = RELIEF.at(tree.x / TILE_SIZE, tree.y / TILE_SIZE);
        } while (level < WOOD_LEVEL && (level != SHORE_LEVEL + 2 || attempt % 3));
        tree.kind = level - int(attempt % 2) >= CONIFER_LEVEL ? CONIFER : attempt % 5 < 3 ? OAK : BEECH;
    }
    return trees;
}();

} // namespace

constexpr Packed GROUND_TILES = PACKED<paint_tiles>.bytes;
constexpr Packed GROUND_MAP = PACKED<lay_map>.bytes;
constexpr std::span<const Tree> TREES = PLANTED;

// clang-format off
constexpr Colours<GROUND_COLOUR_COUNT> GROUND_COLOURS = gradient<GROUND_COLOUR_COUNT>({
    {1, 0x183878}, {20, 0x205898}, {32, 0x3888B0}, {37, 0x68B8C0}, {38, 0xD8F0E0},  // water
    {39, 0xB89868}, {42, 0xE8C888}, {46, 0xD8B870},                                 // sand
    {47, 0x689038}, {54, 0x90B040}, {62, 0x70A038},                                 // meadow
    {64, 0xB8A838}, {68, 0xE0B848}, {70, 0xC89838},                                 // corn
    {72, 0x588830}, {79, 0x68983C}, {86, 0x407838},                                 // pasture
    {88, 0x286038}, {100, 0x205040}, {110, 0x305848},                               // woods
    {113, 0x685878}, {122, 0x986898}, {131, 0xB888A8},                              // heather
    {FIRST_FLOWER_COLOUR, 0xE84830}, {133, 0xF8F0D8}, {134, 0xF8E058}, {135, 0xF8C8D8},
    {FIRST_GLINT_COLOUR, 0x3078A8}, {140, 0x3888B0}, {142, 0xF8E0C0}, {143, 0x78A8C0},
});
// clang-format on
