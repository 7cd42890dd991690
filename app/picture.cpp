#include "app/picture.h"

#include "app/scale2xsai.h"
#include "core/hardware.h"
#include "lib/diag.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FRAME_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr int PIXEL_BYTES = sizeof(u16);

// Where a picture lies on the surface. The steps are in pixels, and follow the frame's rows and columns.
struct Placement {
    PictureSize size;
    u16* origin;
    int pixel_step;
    int row_step;
};

Placement Place(PictureSize size, int direction, const CGraphics& surface)
{
    const int width = surface.screen_width;
    const int height = surface.screen_height;
    const auto at = [&](int x, int y) { return surface.vram + x * surface.x_step + y * surface.line_step; };

    switch (direction) {
    case DIR_TURNED_LEFT: {
        // Both halves round down, which alone would push a picture of the surface's odd height off the top.
        const int bottom = std::max(height / 2 + size.width / 2, size.width) - 1;
        return {size, at((width - size.height) / 2, bottom), -surface.line_step, surface.x_step};
    }
    case DIR_TURNED_RIGHT: {
        const int right = (width + size.height) / 2 - 1;
        return {size, at(right, height / 2 - size.width / 2), surface.line_step, -surface.x_step};
    }
    default:
        return {size, at((width - size.width) / 2, (height - size.height) / 2), surface.x_step,
                surface.line_step};
    }
}

// Draws `lines` lines of `length` pixels; source(line, n) is a frame pixel's number. Scaling up repeats whole
// lines, and a repeat is copied from the line before.
template <class Source>
void CopyLines(const u16* frame, u16* first, int lines, int line_step, int length, int step, Source source)
{
    const bool contiguous = std::abs(step) == 1;
    const int lowest = step < 0 ? 1 - length : 0;
    for (int line = 0; line < lines; ++line, first += line_step) {
        if (contiguous && line > 0 && source(line, 0) == source(line - 1, 0)) {
            std::memcpy(first + lowest, first + lowest - line_step, length * PIXEL_BYTES);
            continue;
        }
        u16* pixel = first;
#pragma GCC unroll 8
        for (int n = 0; n < length; ++n, pixel += step)
            *pixel = frame[source(line, n)];
    }
}

// source(x, y) is the number of the frame pixel that picture pixel (x, y) shows. The copy follows the
// surface's memory, whichever way the picture is turned.
template <class Source>
void Copy(const u16* frame, const Placement& place, Source source)
{
    const auto [width, height] = place.size;
    if (std::abs(place.pixel_step) <= std::abs(place.row_step))
        CopyLines(frame, place.origin, height, place.row_step, width, place.pixel_step,
                  [=](int y, int x) { return source(x, y); });
    else
        CopyLines(frame, place.origin, width, place.pixel_step, height, place.row_step, source);
}

} // namespace

PictureSize GetPictureSize(int scale, int direction, int surface_width, int surface_height)
{
    constexpr PictureSize DOUBLE{2 * SCREEN_WIDTH, 2 * SCREEN_HEIGHT};
    PictureSize room{surface_width, surface_height};
    if (direction != DIR_UPRIGHT)
        std::swap(room.width, room.height);

    if (scale == SCALE_STRETCH)
        return room;
    if (scale == SCALE_FIT) {
        PictureSize fitted;
        FitKeepRatio(room.width, room.height, &fitted.width, &fitted.height);
        return fitted;
    }
    if (scale == SCALE_DOUBLE && surface_width >= DOUBLE.width && surface_height >= DOUBLE.height &&
        room.width >= DOUBLE.width)
        return DOUBLE;
    return {std::min(SCREEN_WIDTH, room.width), std::min(SCREEN_HEIGHT, room.height)};
}

int FitKeepRatio(int area_width, int area_height, int* width, int* height)
{
    const bool wide = area_width * SCREEN_HEIGHT >= area_height * SCREEN_WIDTH;
    *width = wide ? area_height * SCREEN_WIDTH / SCREEN_HEIGHT : area_width;
    *height = wide ? area_height : area_width * SCREEN_HEIGHT / SCREEN_WIDTH;
    return 1;
}

int BuildScaleTable(int width, int height, u16* buf)
{
    REQUIRE(buf);
    const float x_ratio = float(SCREEN_WIDTH) / width;
    const float y_ratio = float(SCREEN_HEIGHT) / height;
    for (int y = 0; y < height; ++y) {
        const int row_start = int(y * y_ratio) * SCREEN_WIDTH;
        for (int x = 0; x < width; ++x) {
            const int pixel = row_start + int(x * x_ratio);
            *buf++ = pixel < FRAME_PIXELS ? pixel : 0;
        }
    }
    return 1;
}

void DrawPicture(const u16* frame, const CGraphics& surface, const CGbaConfig& config, const u16* table)
{
    const int direction = config.Direction();
    const PictureSize size =
        GetPictureSize(config.scale, direction, surface.screen_width, surface.screen_height);
    if (size.width <= 0 || size.height <= 0)
        return;
    const Placement place = Place(size, direction, surface);
    const bool scales_freely = config.scale == SCALE_STRETCH || config.scale == SCALE_FIT;

    if (scales_freely && config.use_2xsai) {
        Scale2xSaI(frame, SCREEN_WIDTH * PIXEL_BYTES, 0, place.origin, place.row_step * PIXEL_BYTES,
                   place.pixel_step * PIXEL_BYTES, size.width, size.height, SCREEN_WIDTH, SCREEN_HEIGHT);
    } else if (scales_freely) {
        Copy(frame, place, [=](int x, int y) { return table[y * size.width + x]; });
    } else if (size.width > SCREEN_WIDTH) {
        Copy(frame, place, [](unsigned x, unsigned y) { return y / 2 * SCREEN_WIDTH + x / 2; });
    } else {
        // A surface too small for the whole frame shows its middle.
        const int skipped =
            (SCREEN_HEIGHT - size.height) / 2 * SCREEN_WIDTH + (SCREEN_WIDTH - size.width) / 2;
        Copy(frame + skipped, place, [](int x, int y) { return y * SCREEN_WIDTH + x; });
    }
}
