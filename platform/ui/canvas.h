// A picture being drawn, and the few shapes that the user interface is made of. Everything is clipped.
#pragma once

#include "platform/desktop.h"
#include "platform/ui/box.h"

// A point given as fractions of a box's width and height.
struct Vertex {
    float x, y;
};

class Canvas {
public:
    explicit Canvas(Size size);

    const Pixel* pixels() const { return picture.data(); }
    Box box() const { return {0, 0, size.width, size.height}; }

    void fill(Box box, Pixel colour, int opacity = OPAQUE);
    void fill_rounded(Box box, int radius, Pixel colour, int opacity = OPAQUE);
    void stroke(Box box, std::span<const Vertex> path, float thickness, Pixel colour);
    void paint_text(const TextImage& text, POINT corner, Pixel colour);
    void copy(const Pixel* source, Size source_size);

    static constexpr int OPAQUE = 255;

private:
    Pixel& at(int x, int y) { return picture[y * size.width + x]; }

    // Blends the colour into each pixel of the area, as strongly as `opacity_at(x, y)` says.
    template <class Opacity>
    void paint(Box area, Pixel colour, Opacity opacity_at);

    Size size;
    std::vector<Pixel> picture;
};
