// Takes the whole screen for a window, and keeps a back buffer of the same size. Pixels are RGB565.
#pragma once

#include "platform/display.h"

#include <cstdint>

class CGraphics;

class CDirectDraw {
public:
    CDirectDraw() { Clear(); }
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;
    virtual ~CDirectDraw() { Destroy(); }

    // The library must stay loaded from before Create until after Release.
    static int LoadDDraw();
    static int FreeDDraw();

    int Clear();
    int Init();
    int Destroy();

    // What a failed Create has made so far stays until Release.
    int Create(HWND hwnd);
    int Release();

    int ClearBackBuffer();
    // Copies the back buffer to the screen.
    int Flip();
    // The address of the surface's top left pixel, or null. Unlock the surface when the drawing is done.
    uint16_t* LockSurface();

    // The size outlasts Release.
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int HasBackBuffer() const { return back_buffer != nullptr; }

    CGraphics* graph; // draws into the back buffer
    IDirectDraw* m_pdd;
    IDirectDrawSurface* surface;
    int width;
    int height;
    int x_pitch; // bytes to the surface's next pixel, and to its next row; either may be negative
    int pitch;
    int bit_count;
    uint16_t* back_buffer; // plain rows of `width` pixels
    void* surface_bits;
    int back_buffer_size;

private:
    int TakeScreen(HWND hwnd);
    int Lock(DDSURFACEDESC& description);
    int CreateBackBuffer();

    static HMODULE m_hDD;
};
