// The evening sky: its colours, the clouds, the mountains and the sun.
#include "demo/art/art.h"
#include "demo/art/canvas.h"

namespace {

using Clouds = Canvas<PANORAMA_WIDTH, CLOUDS_HEIGHT>;
using Mountains = Canvas<PANORAMA_WIDTH, MOUNTAINS_HEIGHT>;

struct Cloud {
    Point base; // the middle of its flat underside
    double half_width, height;
};

constexpr Cloud CLOUDS[] = {
    {{48, 41}, 40, 4},  {{92, 27}, 52, 13}, {{178, 38}, 36, 5},  {{205, 13}, 30, 5}, {{268, 31}, 48, 11},
    {{330, 43}, 44, 3}, {{372, 17}, 38, 7}, {{452, 33}, 50, 14}, {{22, 12}, 16, 3},
};

// A row of puffs, dusky on top and lit from below. The lower a cloud is, the more of the sun it catches.
constexpr void paint_cloud(Clouds& canvas, const Cloud& cloud)
{
    constexpr Ramp SHADES{1, 15};
    const double glow = cloud.base.y / CLOUDS_HEIGHT * 0.45;
    const int puffs = cloud.half_width / 4;
    for (int puff = 0; puff < puffs; puff++) {
        const double across = (puff * 7 % puffs + 0.5) / puffs * 2 - 1;
        const double rise = cloud.height * (1 - across * across) * lerp(0.45, 1.0, scatter(puff, puffs));
        const Point centre{cloud.base.x + across * cloud.half_width * 0.8, cloud.base.y - rise * 0.45};
        canvas.ellipse(centre, {6 + rise * 0.6, 1 + rise * 0.55}, [&](double u, double v, int x, int y) {
            const double lowness = 1 - (cloud.base.y - y) / (cloud.height + 2);
            return SHADES.dithered(glow + 0.3 * lowness * lowness + 0.1 * (u * u + v * v), x, y);
        });
    }
    for (int streak = 0; streak < 3; streak++) {
        const double shift = (scatter(streak, puffs) - 0.5) * cloud.half_width * 0.5;
        canvas.ellipse({cloud.base.x + shift, cloud.base.y + streak * 1.5},
                       {cloud.half_width * (1 - streak * 0.3), 1.1},
                       [&](double u, double, int, int) { return SHADES.at(glow + 0.6 - 0.3 * u * u); });
    }
}

constexpr auto paint_clouds()
{
    Clouds canvas;
    for (const Cloud& cloud : CLOUDS)
        paint_cloud(canvas, cloud);
    return canvas.tiles();
}

struct Range {
    int peaks;
    double low, high; // its heights
    double darkness;  // from 0, the haze, to 1
    bool sunlit;
};

constexpr Range RANGES[] = {{8, 9, 40, 0.55, true}, {16, 5, 19, 0.8, false}, {32, 2, 8, 1.0, false}};

// Peaks and saddles in turn, roughened at ever finer scales. A pass opens where the sun goes down.
constexpr double ridge_height(const Range& range, int x)
{
    constexpr double PASS_HALF_WIDTH = 72;
    double sum = 0;
    double weight = 0.74;
    for (int points = 2 * range.peaks; points <= 128; points *= 2, weight *= 0.36) {
        const int spacing = PANORAMA_WIDTH / points;
        const auto height = [&](int point) {
            const double random = scatter(point % points, points + range.peaks);
            return points == 2 * range.peaks ? (point % 2 + random) / 2 : random;
        };
        sum += weight * lerp(height(x / spacing), height(x / spacing + 1), double(x % spacing) / spacing);
    }
    const double from_sun = __builtin_fabs(x - SCREEN_WIDTH / 2) / PASS_HALF_WIDTH;
    return lerp(range.low, range.high, sum * std::min(0.25 + from_sun, 1.0));
}

// A range stands in mist. A face is lit if the ridge climbs there; the faces' edges wander down the slope.
constexpr void paint_range(Mountains& canvas, const Range& range)
{
    constexpr Ramp SHADE{1, 10};
    constexpr Ramp LIGHT{11, 15};

    double heights[PANORAMA_WIDTH];
    for (int x = 0; x < PANORAMA_WIDTH; x++)
        heights[x] = ridge_height(range, x);

    for (int up = 0; up < MOUNTAINS_HEIGHT; up++) {
        const int y = MOUNTAINS_HEIGHT - 1 - up;
        const int wander = PANORAMA_WIDTH + up / 3 - 10 + int(4 * scatter(up / 2));
        for (int x = 0; x < PANORAMA_WIDTH; x++) {
            if (up >= heights[x])
                continue;
            const double level = up / heights[x];
            const int face = x + wander;
            const bool climbs = heights[(face + 2) % PANORAMA_WIDTH] > heights[face % PANORAMA_WIDTH];
            if (range.sunlit && climbs && up > 9)
                canvas.put(x, y, LIGHT.dithered((up - 10) / 18.0, x, y));
            else
                canvas.put(x, y, SHADE.dithered(range.darkness * (0.12 + 0.88 * level), x, y));
        }
    }
}

constexpr auto paint_mountains()
{
    Mountains canvas;
    for (const Range& range : RANGES)
        paint_range(canvas, range);
    return canvas.tiles();
}

// The sun is added to what lies behind it, so its glow fades to black.
constexpr auto paint_sun()
{
    constexpr Ramp GLOW{1, 14};
    constexpr u8 DISC = 15;
    constexpr double DISC_RADIUS = 0.34;

    Canvas<64, 64> canvas;
    canvas.ellipse({32, 32}, {32, 32}, [&](double u, double v, int x, int y) {
        const double nearness = (1 - __builtin_sqrt(u * u + v * v)) / (1 - DISC_RADIUS);
        return nearness > 1 ? DISC : GLOW.dithered(nearness * nearness * 0.85, x, y);
    });
    return canvas.tiles(32);
}

} // namespace

constexpr Colours<HORIZON> SKY_COLOURS = gradient<HORIZON>(
    {{0, 0x202868}, {14, 0x484090}, {28, 0x9858A0}, {40, 0xE87888}, {52, 0xF8A868}, {HORIZON - 1, 0xF8D890}});

constexpr Packed CLOUD_TILES = PACKED<paint_clouds>.bytes;
constexpr Bank CLOUD_COLOURS =
    gradient<BANK_COLOURS>({{1, 0x403880}, {5, 0x785098}, {9, 0xE07898}, {12, 0xF8A888}, {15, 0xF8E8B0}});

constexpr Packed MOUNTAIN_TILES = PACKED<paint_mountains>.bytes;
// clang-format off
constexpr Bank MOUNTAIN_COLOURS = gradient<BANK_COLOURS>({
    {1, HAZE}, {3, 0xC888A0}, {6, 0x785890}, {10, 0x484070}, // in shade
    {11, 0xC080A0}, {13, 0xF0A0A0}, {15, 0xF8D8C0},          // in the sun
});
// clang-format on

constexpr Packed SUN_TILES = PACKED<paint_sun>.bytes;
constexpr Bank SUN_COLOURS = gradient<BANK_COLOURS>({{1, 0x000000}, {14, 0xB07010}, {15, 0xF8B838}});
