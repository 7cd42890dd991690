// Painting at compile time. A pixel is an ink: an index into a palette bank, with 0 for none.
#pragma once

#include "demo/art/lz77.h"
#include "video/registers.h"

#include <algorithm>

struct Point {
    double x, y;
};

constexpr double lerp(double from, double to, double part)
{
    return from + (to - from) * part;
}

constexpr Point lerp(Point from, Point to, double part)
{
    return {lerp(from.x, to.x, part), lerp(from.y, to.y, part)};
}

// Unrelated numbers from 0 to 1, the same for the same arguments.
constexpr double scatter(u32 a, u32 b = 0)
{
    u32 hash = a * 0x9E3779B1 + b * 0x632BE5AB + 1;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6D;
    hash = (hash ^ hash >> 13) * 0x297A2D39;
    return (hash >> 16) / 65536.0;
}

// Neighbouring inks that make a run of shades.
struct Ramp {
    int first, last;

    // `level` runs from 0 to 1.
    constexpr u8 at(double level) const
    {
        const int ink = first + int(level * (last - first + 1));
        return ink < first ? first : ink > last ? last : ink;
    }

    // With a chequer pattern between shades.
    constexpr u8 dithered(double level, int x, int y) const
    {
        return at(level + ((x + y) % 2 ? 0.25 : -0.25) / (last - first + 1));
    }
};

template <int width, int height>
class Canvas {
public:
    constexpr u8 at(int x, int y) const { return contains(x, y) ? pixels[y][x] : 0; }

    constexpr void put(int x, int y, u8 ink)
    {
        if (ink && contains(x, y))
            pixels[y][x] = ink;
    }

    // Paints an ellipse. `ink_at` is given each pixel's place in it, from -1 to 1 each way.
    constexpr void ellipse(Point centre, Point radius, auto ink_at)
    {
        for (int y = centre.y - radius.y; y <= centre.y + radius.y; y++) {
            const double v = (y + 0.5 - centre.y) / radius.y;
            for (int x = centre.x - radius.x; x <= centre.x + radius.x; x++) {
                const double u = (x + 0.5 - centre.x) / radius.x;
                if (u * u + v * v <= 1)
                    put(x, y, ink_at(u, v, x, y));
            }
        }
    }

    // Paints a line with round ends, whose radius changes evenly along it.
    constexpr void stroke(Point from, Point to, double from_radius, double to_radius, u8 ink)
    {
        const Point span{to.x - from.x, to.y - from.y};
        const double length_squared = span.x * span.x + span.y * span.y + 1e-9;
        const double reach = std::max(from_radius, to_radius);
        const int left = std::min(from.x, to.x) - reach, right = std::max(from.x, to.x) + reach;
        const int top = std::min(from.y, to.y) - reach, bottom = std::max(from.y, to.y) + reach;
        for (int y = top; y <= bottom; y++) {
            for (int x = left; x <= right; x++) {
                double dx = x + 0.5 - from.x, dy = y + 0.5 - from.y;
                double along = (dx * span.x + dy * span.y) / length_squared;
                along = along < 0 ? 0 : along > 1 ? 1 : along;
                dx -= along * span.x;
                dy -= along * span.y;
                const double radius = from_radius + (to_radius - from_radius) * along;
                if (dx * dx + dy * dy <= radius * radius)
                    put(x, y, ink);
            }
        }
    }

    // Replaces each painted pixel's ink by `ink_at(ink, x, y)`.
    constexpr void repaint(auto ink_at)
    {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (pixels[y][x])
                    pixels[y][x] = ink_at(pixels[y][x], x, y);
    }

    // Puts `ink` behind the picture, wherever that would lie if it were moved by each of the offsets.
    constexpr void underlay(u8 ink, std::initializer_list<std::pair<int, int>> offsets)
    {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (pixels[y][x] && pixels[y][x] != ink)
                    for (const auto& [dx, dy] : offsets)
                        put(x + dx, y + dy, at(x + dx, y + dy) ? 0 : ink);
    }

    constexpr void outline(u8 ink) { underlay(ink, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}); }

    constexpr void mirror_right_half()
    {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width / 2; x++)
                pixels[y][x] = pixels[y][width - 1 - x];
    }

    // As 16-colour tiles, in upright strips of `strip` pixels: each strip is one sprite, or a column of them.
    constexpr auto tiles(int strip = width) const
    {
        constexpr int TILE = TILE_SIZE;
        ByteBuffer<width * height / 2> out;
        for (int strip_left = 0; strip_left < width; strip_left += strip)
            for (int top = 0; top < height; top += TILE)
                for (int left = strip_left; left < strip_left + strip; left += TILE)
                    for (int y = top; y < top + TILE; y++)
                        for (int x = left; x < left + TILE; x += 2)
                            out.bytes[out.size++] = pixels[y][x] | pixels[y][x + 1] << 4;
        return out;
    }

private:
    static constexpr bool contains(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }

    u8 pixels[height][width]{};
};
