// DirectDraw: taking the whole screen as a surface of RGB565 pixels.
#pragma once

#include "platform/types.h"

using HRESULT = LONG;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_INVALIDPARAMS = -1;
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = -2;
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = -3;
constexpr HRESULT DDERR_SURFACEBUSY = -4;
constexpr HRESULT DDERR_NOTLOCKED = -5;

constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x40;
constexpr DWORD DDLOCK_WAITNOTBUSY = 0x8;

struct DDPIXELFORMAT {
    DWORD dwRGBBitCount;
};

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;  // bytes from a row to the next
    LONG lXPitch; // bytes from a pixel to its right-hand neighbour
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
    DWORD reserved[18];
};

// A surface keeps its size and its pixels until it is released, whatever happens to the screen.
class IDirectDrawSurface {
public:
    virtual HRESULT Lock(const RECT* area, DDSURFACEDESC* description, DWORD flags, HANDLE event) = 0;
    // Shows the pixels. While no wave device is open to set the pace, this takes at most 59.73 frames
    // a second.
    virtual HRESULT Unlock(const RECT* area) = 0;
    virtual DWORD Release() = 0;

protected:
    ~IDirectDrawSurface() = default;
};

class IDirectDraw {
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT CreateSurface(const DDSURFACEDESC* description, IDirectDrawSurface** surface,
                                  void* outer) = 0;
    virtual DWORD Release() = 0;

protected:
    ~IDirectDraw() = default;
};

HRESULT DirectDrawCreate(const void* driver, IDirectDraw** direct_draw, void* outer);
