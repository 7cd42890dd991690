#include "app/frame_output.h"

#include "app/full_screen.h"
#include "app/gbaconfig.h"
#include "app/life_cycle.h"
#include "app/mainform.h"
#include "app/picture.h"
#include "app/screenpad.h"
#include "core/host.h"

namespace {

int BuildTableFor(int scale, u16* table)
{
    const PictureSize size =
        GetPictureSize(scale, g_config.Direction(), g_direct_draw.GetWidth(), g_direct_draw.GetHeight());
    return BuildScaleTable(size.width, size.height, table);
}

int ShowFrame(const u16* frame)
{
    constexpr int PIXEL_BYTES = sizeof(u16);
    u16* const pixels = g_direct_draw.LockSurface();
    if (!pixels)
        return 0;

    CGraphics graph;
    graph.SetVram(pixels);
    graph.SetSize(g_direct_draw.GetWidth(), g_direct_draw.GetHeight());
    graph.SetSteps(g_direct_draw.x_pitch / PIXEL_BYTES, g_direct_draw.pitch / PIXEL_BYTES);
    DrawPicture(frame, graph, g_config, g_direct_draw.back_buffer);
    if (g_config.show_screen_pad) {
        g_screen_pad.i_graph = &graph;
        g_screen_pad.DrawAll();
        g_screen_pad.i_graph = nullptr;
    }
    ApplyAutoFire();
    g_direct_draw.surface->Unlock(nullptr);
    return 1;
}

} // namespace

int BuildStretchTable(u16* table)
{
    return BuildTableFor(SCALE_STRETCH, table);
}

int BuildFitTable(u16* table)
{
    return BuildTableFor(SCALE_FIT, table);
}

int BlitFrame(const u16* pixels)
{
    const int shown = ShowFrame(pixels);
    // Also for a frame that was dropped: with sound off, nothing else serves the messages.
    int passes = 0;
    do
        PumpMessages();
    while (++passes < g_config.delay_per_frame && !g_main_form.IsGameDue());
    return shown;
}

u32 host_frame_skip()
{
    return g_config.FrameSkip();
}
