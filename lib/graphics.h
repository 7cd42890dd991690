// Runs and outlines of one colour, drawn into a 16-bit pixel buffer that someone else owns. Two signed steps
// describe its layout, so the same code serves plain, padded and turned buffers.
#pragma once

#include "core/types.h"

class CGraphics {
public:
    CGraphics() { Clear(); }
    virtual ~CGraphics() { Destroy(); }

    int Clear();
    int Init() { return Clear(); }
    int Destroy() { return Clear(); }
    int Reset() { return Clear(); }

    int SetVram(u16* pixels);
    // A buffer that has been given no steps is taken to be plain rows of `width` pixels.
    int SetSize(int width, int height);
    // Both in pixels: to the right-hand neighbour, and to the pixel below.
    int SetSteps(int x_step, int line_step);
    int SetClipRect(int left, int top, int right, int bottom);

    // Nothing here clips: the caller keeps every pixel inside the area.
    u16* GetPixelAddr(int x, int y) const;
    void HLine(int x, int y, int count, u16 colour);
    void VLine(int x, int y, int count, u16 colour);
    void DrawRect(int x, int y, int width, int height, u16 colour);

    u16* vram;
    int screen_width;
    int screen_height;
    int x_step;
    int line_step;
    int clip_left, clip_top, clip_right, clip_bottom; // inclusive
};
