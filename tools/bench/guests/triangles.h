// A 3D demo's renderer: it turns a ring of triangles in space, projects it, and fills the frame and the
// triangles in a 16-bit bitmap, with no pause between frames. It touches no hardware beyond the bitmap it is
// given, so it is compiled for the console, where the bitmap is video memory, and for the host alike.
#pragma once

#include "core/types.h"

constexpr u32 BITMAP_WIDTH = 240;
constexpr u32 BITMAP_HEIGHT = 160;

struct TriangleScene {
    explicit TriangleScene(u16* bitmap) : bitmap(bitmap) {}

    // Draws the next frame. The result depends on every pixel drawn so far, read back from the bitmap.
    u32 step();

    u16* bitmap;
    u32 frame = 0;
    u32 checksum = 0;
};

// The host's, with a bitmap of its own.
struct HostTriangleScene : TriangleScene {
    HostTriangleScene() : TriangleScene(pixels) {}

    u16 pixels[BITMAP_WIDTH * BITMAP_HEIGHT];
};
