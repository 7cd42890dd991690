/*
 * Gives the program the whole screen as a block of pixels in memory. A caller creates the
 * DirectDraw object, claims full screen with a known window, creates the one surface, and then
 * repeats Lock, draw and Unlock. Unlock shows the picture and, when no sound sets the pace, sleeps
 * until the next frame is due. Both objects live on the heap and delete themselves in Release.
 */
#include "platform/display.h"

#include "platform/ui/screen.h"
#include "platform/ui/window_tree.h"
#include "platform/wave_pacing.h"

#include <chrono>
#include <thread>

using namespace std::chrono;

namespace {

// The console shows a frame every 280896 cycles of its 2^24 Hz clock.
constexpr nanoseconds FRAME_TIME(280'896 * std::nano::den >> 24);
// A short delay is made up for; after a longer one the game carries on from where it is, without a rush.
constexpr nanoseconds LONGEST_CATCH_UP = 8 * FRAME_TIME;

// The screen is handed a pointer to the pixels, and so is each caller of Lock. The vector must
// therefore never be resized while the surface lives.
class Surface final : public IDirectDrawSurface {
public:
    explicit Surface(Size size) : size(size), pixels(size.width * size.height)
    {
        take_screen(pixels.data(), size);
    }

    HRESULT Lock(const RECT* area, DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
    HRESULT Unlock(const RECT* area) override;
    DWORD Release() override;

private:
    void wait_for_next_frame();

    Size size;
    std::vector<Pixel> pixels;
    bool locked = false;
    steady_clock::time_point next_frame = steady_clock::now();
};

HRESULT Surface::Lock(const RECT* area, DDSURFACEDESC* description, DWORD, HANDLE)
{
    // Only the whole surface can be locked, and the caller must have filled in dwSize beforehand.
    if (area || !description || description->dwSize != sizeof *description)
        return DDERR_INVALIDPARAMS;
    if (locked)
        return DDERR_SURFACEBUSY;
    locked = true;
    description->dwWidth = size.width;
    description->dwHeight = size.height;
    description->lXPitch = sizeof(Pixel);
    description->lPitch = size.width * sizeof(Pixel);
    description->lpSurface = pixels.data();
    description->ddpfPixelFormat.dwRGBBitCount = CHAR_BIT * sizeof(Pixel);
    return DD_OK;
}

// The wait comes after the picture, so that the keys read next are as fresh as they can be.
HRESULT Surface::Unlock(const RECT*)
{
    if (!locked)
        return DDERR_NOTLOCKED;
    locked = false;
    show_surface();
    if (!wave_device_is_open())
        wait_for_next_frame();
    return DD_OK;
}

// Frames are due on a fixed timetable, so a late one shortens the waits after it. If a frame was
// due 20 ms ago, adding 16.7 ms still lies in the past and there is no sleep; the next call is
// then due about 13 ms ahead.
void Surface::wait_for_next_frame()
{
    const steady_clock::time_point now = steady_clock::now();
    // Past about 134 ms the timetable restarts from now.
    if (now - next_frame > LONGEST_CATCH_UP)
        next_frame = now;
    next_frame += FRAME_TIME;
    std::this_thread::sleep_for(next_frame - now);
}

DWORD Surface::Release()
{
    // The screen must let go of the pixels before they are freed.
    give_back_screen();
    delete this;
    return 0;
}

class DirectDraw final : public IDirectDraw {
public:
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT CreateSurface(const DDSURFACEDESC* description, IDirectDrawSurface** surface,
                          void* outer) override;
    DWORD Release() override;

private:
    bool full_screen = false;
};

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    // A refused call also drops full screen that was granted earlier.
    full_screen = find_window(window) && flags == DDSCL_FULLSCREEN;
    return full_screen ? DD_OK : DDERR_INVALIDPARAMS;
}

HRESULT DirectDraw::CreateSurface(const DDSURFACEDESC* description, IDirectDrawSurface** surface, void*)
{
    if (!surface || !description || description->dwSize != sizeof *description ||
        description->dwFlags != DDSD_CAPS || description->ddsCaps.dwCaps != DDSCAPS_PRIMARYSURFACE)
        return DDERR_INVALIDPARAMS;
    if (!full_screen)
        return DDERR_NOCOOPERATIVELEVELSET;
    // The screen has room for one surface, so the old one must be released before another is
    // created.
    if (screen_is_taken())
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    *surface = new Surface({screen_box().width, screen_box().height});
    return DD_OK;
}

DWORD DirectDraw::Release()
{
    delete this;
    return 0;
}

} // namespace

HRESULT DirectDrawCreate(const void* driver, IDirectDraw** direct_draw, void* outer)
{
    if (driver || outer || !direct_draw)
        return DDERR_INVALIDPARAMS;
    *direct_draw = new DirectDraw;
    return DD_OK;
}
