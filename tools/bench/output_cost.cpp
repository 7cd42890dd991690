/*
 * Times DrawPicture alone: the surface and the scale table are made once, before any timing, and
 * the median run is divided by its frames to give seconds for one.
 */
#include "tools/bench/output_cost.h"

#include "app/picture.h"
#include "tools/bench/timing.h"

double measure_output(Picture picture, Size screen, const CGbaConfig& config, u32 runs)
{
    // Several frames are timed together, so the clock's resolution matters less.
    constexpr u32 FRAMES = 4;

    std::vector<u16> pixels(screen.width * screen.height);
    CGraphics surface;
    surface.SetVram(pixels.data());
    surface.SetSize(screen.width, screen.height);

    const PictureSize size = GetPictureSize(config.scale, config.Direction(), screen.width, screen.height);
    std::vector<u16> table(size.width * size.height);
    BuildScaleTable(size.width, size.height, table.data());

    Timings timings;
    for (u32 run = 0; run < runs; ++run) {
        timings.time([&] {
            for (u32 frame = 0; frame < FRAMES; ++frame)
                DrawPicture(picture.data(), surface, config, table.data());
        });
    }
    return timings.median_seconds() / FRAMES;
}
