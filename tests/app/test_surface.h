// A surface to draw on, with a margin that shows any stray write.
#pragma once

#include "lib/graphics.h"

#include <algorithm>
#include <vector>

class TestSurface {
public:
    static constexpr u16 BLANK = 0xFFFF;

    // Turned memory runs up the columns, as the display of a handheld held sideways does.
    enum Memory { Plain, Turned };

    TestSurface(int width, int height, Memory memory = Plain)
        : pixels((width + 2 * MARGIN) * (height + 2 * MARGIN), BLANK)
    {
        graph.SetSize(width, height);
        if (memory == Plain) {
            graph.SetSteps(1, width + 2 * MARGIN);
            graph.SetVram(&pixels[MARGIN * graph.line_step + MARGIN]);
        } else {
            graph.SetSteps(height + 2 * MARGIN, -1);
            graph.SetVram(&pixels[MARGIN * graph.x_step + MARGIN + height - 1]);
        }
    }

    u16 at(int x, int y) const { return graph.vram[x * graph.x_step + y * graph.line_step]; }

    int pixels_drawn() const { return pixels.size() - std::ranges::count(pixels, BLANK); }

    bool margin_is_blank() const
    {
        int inside = 0;
        for (int y = 0; y < graph.screen_height; ++y) {
            for (int x = 0; x < graph.screen_width; ++x)
                inside += at(x, y) != BLANK;
        }
        return inside == pixels_drawn();
    }

    CGraphics graph;

private:
    static constexpr int MARGIN = 2;

    std::vector<u16> pixels;
};
