/*
 * Shows frames by copying a back buffer to the primary surface. LoadDDraw comes first, then Init,
 * which makes the graph, then Create, which locks the surface once to learn its layout and makes a
 * back buffer to match. For each frame, Flip locks the surface, copies and unlocks it again.
 * Release undoes Create, and Destroy undoes Init as well.
 */
#include "lib/directdraw.h"

#include "lib/diag.h"
#include "lib/graphics.h"
#include "platform/module.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int PIXEL_SIZE = sizeof(uint16_t);

DDSURFACEDESC empty_description()
{
    DDSURFACEDESC description = {};
    // DirectDraw tells the structure's version by dwSize and refuses a description without it.
    description.dwSize = sizeof description;
    return description;
}

} // namespace

HMODULE CDirectDraw::m_hDD;

int CDirectDraw::LoadDDraw()
{
    REQUIRE(CDirectDraw::m_hDD == NULL);
    m_hDD = LoadLibraryW(u"ddraw.dll");
    REQUIRE(CDirectDraw::m_hDD);
    return 1;
}

int CDirectDraw::FreeDDraw()
{
    if (m_hDD)
        FreeLibrary(m_hDD);
    m_hDD = nullptr;
    return 1;
}

int CDirectDraw::Clear()
{
    // This forgets the pointers and frees nothing, so what they own must be released first.
    graph = nullptr;
    m_pdd = nullptr;
    surface = nullptr;
    width = height = x_pitch = pitch = bit_count = 0;
    back_buffer = nullptr;
    surface_bits = nullptr;
    back_buffer_size = 0;
    return 1;
}

int CDirectDraw::Init()
{
    Clear();
    graph = NewTraced<CGraphics>("CGraphics");
    REQUIRE(this->graph);
    return graph->Init();
}

int CDirectDraw::Destroy()
{
    Release();
    DeleteTraced(graph);
    return Clear();
}

int CDirectDraw::Create(HWND hwnd)
{
    REQUIRE(hwnd);
    REQUIRE(this->m_pdd == NULL);
    REQUIRE(CDirectDraw::m_hDD);
    REQUIRE(this->graph);
    DDSURFACEDESC description;
    if (!TakeScreen(hwnd) || !Lock(description))
        return 0;

    width = uint16_t(description.dwWidth);
    height = uint16_t(description.dwHeight);
    pitch = description.lPitch;
    x_pitch = description.lXPitch;
    bit_count = description.ddpfPixelFormat.dwRGBBitCount;
    surface_bits = description.lpSurface;
    const int created = CreateBackBuffer();
    // Unlocked whether or not the back buffer was made, so a failed Create leaves no lock behind.
    surface->Unlock(nullptr);
    return created;
}

int CDirectDraw::TakeScreen(HWND hwnd)
{
    const auto ddraw_create =
        reinterpret_cast<decltype(&DirectDrawCreate)>(GetProcAddressW(m_hDD, u"DirectDrawCreate"));
    REQUIRE(ddraw_create);
    HRESULT hr = ddraw_create(nullptr, &m_pdd, nullptr);
    REQUIRE(hr == DD_OK);
    hr = m_pdd->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN);
    REQUIRE(hr == DD_OK);

    DDSURFACEDESC description = empty_description();
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = m_pdd->CreateSurface(&description, &surface, nullptr);
    REQUIRE(hr == DD_OK);
    return 1;
}

int CDirectDraw::CreateBackBuffer()
{
    // Both sides are at most 65535, so the product fits in 32 unsigned bits. One above INT_MAX
    // arrives as a negative count, which NewTracedArray refuses: 50000 x 50000 becomes -1794967296
    // and gives null.
    back_buffer = NewTracedArray<uint16_t>(uint32_t(width) * height, "pixel_type");
    REQUIRE(this->back_buffer);
    back_buffer_size = width * height * PIXEL_SIZE;
    graph->SetVram(back_buffer);
    graph->SetSize(width, height);
    return graph->SetSteps(1, width);
}

int CDirectDraw::Release()
{
    DeleteTracedArray(back_buffer);
    if (graph)
        graph->Reset();
    if (surface) {
        // Ends a lock that a caller of LockSurface may still hold. The result is ignored, as there
        // may be none.
        surface->Unlock(nullptr);
        surface->Release();
        surface = nullptr;
    }
    if (m_pdd) {
        m_pdd->Release();
        m_pdd = nullptr;
    }
    return 1;
}

int CDirectDraw::Lock(DDSURFACEDESC& description)
{
    description = empty_description();
    const HRESULT hr =
        surface ? surface->Lock(nullptr, &description, DDLOCK_WAITNOTBUSY, nullptr) : DDERR_INVALIDPARAMS;
    REQUIRE(hr == DD_OK);
    return 1;
}

uint16_t* CDirectDraw::LockSurface()
{
    DDSURFACEDESC description;
    return Lock(description) ? static_cast<uint16_t*>(description.lpSurface) : nullptr;
}

int CDirectDraw::ClearBackBuffer()
{
    if (back_buffer)
        std::fill_n(back_buffer, back_buffer_size / PIXEL_SIZE, 0);
    return 1;
}

int CDirectDraw::Flip()
{
    if (!surface || !back_buffer)
        return 0;
    uint16_t* screen = LockSurface();
    if (!screen)
        return 0;

    // Plain rows, such as 240 pixels with a pitch of 480 bytes, can go in one copy.
    if (x_pitch == PIXEL_SIZE && pitch == width * PIXEL_SIZE) {
        MemCopy(screen, back_buffer, back_buffer_size);
    } else {
        // Byte pitches become steps in pixels. With an x_pitch of -640 and a pitch of 2 the steps
        // are -320 and 1, so the pixel at x 3, y 5 goes to index 5 - 960 = -955 from the top left.
        const int x_step = x_pitch >> 1;
        const int line_step = pitch >> 1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                screen[y * line_step + x * x_step] = back_buffer[y * width + x];
        }
    }
    surface->Unlock(nullptr);
    return 1;
}
