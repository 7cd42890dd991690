// Runs and outlines of one colour, drawn into a 16-bit pixel buffer that someone else owns. Two signed steps
// describe its layout, so the same code serves plain, padded and turned buffers.
#pragma once

#include <cstdint>

class CGraphics {
public:
    CGraphics() { Clear(); }
    virtual ~CGraphics() { Destroy(); }

    int Clear();
    int Init() { return Clear(); }
    int Destroy() { return Clear(); }
    int Reset() { return Clear(); }

    int SetVram(uint16_t* pixels);
    // A buffer that has been given no steps is taken to be plain rows of `width` pixels.
    int SetSize(int width, int height);
    // Both in pixels: to the right-hand neighbour, and to the pixel below.
    int SetSteps(int x_step, int line_step);
    int SetClipRect(int left, int top, int right, int bottom);

    // Nothing here clips: the caller keeps every pixel inside the area.
    uint16_t* GetPixelAddr(int x, int y) const;
    void HLine(int x, int y, int count, uint16_t colour);
    void VLine(int x, int y, int count, uint16_t colour);
    void DrawRect(int x, int y, int width, int height, uint16_t colour);

    uint16_t* vram;
    int screen_width;
    int screen_height;
    int x_step;
    int line_step;
    int clip_left, clip_top, clip_right, clip_bottom; // inclusive
};
