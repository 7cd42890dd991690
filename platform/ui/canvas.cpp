/*
 * Draws shapes, text and strokes into an RGB565 picture held in memory. Fills, strokes and text
 * end in paint(), which clips the area and asks a callback how opaque each pixel is; the shapes
 * differ mainly in that callback. Edges are smoothed by turning a pixel's distance from the edge
 * into partial opacity.
 */
#include "platform/ui/canvas.h"

#include <cmath>

namespace {

Pixel blend(Pixel under, Pixel over, int opacity)
{
    // Each channel is mixed in place, without shifting it down. `step` is the channel's lowest
    // bit, and half a step is added so that the division rounds. Blue 31 over 0 at opacity 128:
    // (3968 + 127) / 255 = 16. The mask then drops any fraction of a step.
    const auto channel = [&](int mask) {
        const int step = mask & -mask;
        const int sum = (under & mask) * (Canvas::OPAQUE - opacity) + (over & mask) * opacity;
        return (sum + step * Canvas::OPAQUE / 2) / Canvas::OPAQUE & mask;
    };
    return Pixel(channel(0xF800) | channel(0x07E0) | channel(0x001F));
}

// How much of a pixel a shape covers when the pixel's middle lies `depth` inside its edge.
float coverage(float depth)
{
    // An edge through the pixel's middle gives one half; half a pixel further in gives 1, and half
    // a pixel out gives 0.
    return std::clamp(depth + 0.5f, 0.0f, 1.0f);
}

Vertex middle_of_pixel(int x, int y)
{
    return {x + 0.5f, y + 0.5f};
}

float distance(Vertex a, Vertex b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float distance_to_segment(Vertex point, Vertex from, Vertex to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // How far along the segment the point projects: 0 at `from`, 1 at `to`. The ends must differ,
    // since the squared length divides.
    const float along = ((point.x - from.x) * dx + (point.y - from.y) * dy) / (dx * dx + dy * dy);
    const float nearest = std::clamp(along, 0.0f, 1.0f);
    return distance(point, {from.x + nearest * dx, from.y + nearest * dy});
}

} // namespace

Canvas::Canvas(Size size) : size(size), picture(size.width * size.height) {}

template <class Opacity>
void Canvas::paint(Box area, Pixel colour, Opacity opacity_at)
{
    // This clipping is what keeps at() within the picture.
    area = area.clipped_to(box());
    for (int y = area.y; y < area.bottom(); y++) {
        for (int x = area.x; x < area.right(); x++) {
            if (const int opacity = opacity_at(x, y))
                at(x, y) = opacity == OPAQUE ? colour : blend(at(x, y), colour, opacity);
        }
    }
}

void Canvas::fill(Box box, Pixel colour, int opacity)
{
    paint(box, colour, [=](int, int) { return opacity; });
}

void Canvas::fill_rounded(Box box, int radius, Pixel colour, int opacity)
{
    if (box.width <= 0 || box.height <= 0)
        return;
    // At most half the shorter side, so that the corners can't overlap: a 10 by 6 box takes a
    // radius of 3 at most.
    radius = std::clamp(radius, 0, std::min(box.width, box.height) / 2);
    const Box core = box.inset(radius);
    const auto corner_opacity = [&](int x, int y) {
        const Vertex point = middle_of_pixel(x, y);
        // The nearest point of the core, which for a corner pixel is the core's own corner, the
        // centre of the arc.
        const Vertex centre = {std::clamp<float>(point.x, core.x, core.right()),
                               std::clamp<float>(point.y, core.y, core.bottom())};
        return int(opacity * coverage(radius - distance(point, centre)));
    };
    // The cuts shrink `box` to the middle band that the last fill() paints. No pixel is painted
    // twice, which would show where the colour is translucent.
    for (Box strip : {box.cut_top(radius), box.cut_bottom(radius)}) {
        paint(strip.cut_left(radius), colour, corner_opacity);
        paint(strip.cut_right(radius), colour, corner_opacity);
        fill(strip, colour, opacity);
    }
    fill(box, colour, opacity);
}

void Canvas::stroke(Box box, std::span<const Vertex> path, float thickness, Pixel colour)
{
    const auto placed = [&](Vertex v) { return Vertex{box.x + v.x * box.width, box.y + v.y * box.height}; };
    paint(box, colour, [&](int x, int y) {
        // Taking the nearest of all segments paints a joint once. A path of fewer than two points
        // leaves this infinite and draws nothing.
        float nearest = INFINITY;
        for (std::size_t i = 1; i < path.size(); i++)
            nearest = std::min(
                nearest, distance_to_segment(middle_of_pixel(x, y), placed(path[i - 1]), placed(path[i])));
        return int(OPAQUE * coverage(thickness / 2 - nearest));
    });
}

void Canvas::paint_text(const TextImage& text, POINT corner, Pixel colour)
{
    const Box area = {corner.x, corner.y, text.size.width, text.size.height};
    // The index counts from the unclipped corner, so text cut off at the left or top still reads
    // the right coverage.
    paint(area, colour, [&](int x, int y) { return text.coverage[(y - area.y) * area.width + x - area.x]; });
}

void Canvas::copy(const Pixel* source, Size source_size)
{
    // Only the part common to both sizes is copied; the rest of the canvas keeps its pixels.
    const Box area = box().clipped_to({0, 0, source_size.width, source_size.height});
    for (int y = 0; y < area.height; y++)
        std::copy_n(source + y * source_size.width, area.width, &at(0, y));
}
