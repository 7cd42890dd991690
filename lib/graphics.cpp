#include "lib/graphics.h"

#include "lib/diag.h"

#include <algorithm>
#include <cstdint>

namespace {

void draw_run(uint16_t* first, int step, int count, uint16_t colour)
{
    if (!first)
        return;
    for (int i = 0; i < count; ++i)
        first[i * step] = colour;
}

} // namespace

int CGraphics::Clear()
{
    vram = nullptr;
    screen_width = screen_height = 0;
    x_step = line_step = 0;
    clip_left = clip_top = clip_right = clip_bottom = 0;
    return 1;
}

int CGraphics::SetVram(uint16_t* pixels)
{
    vram = pixels;
    return 1;
}

int CGraphics::SetSize(int width, int height)
{
    screen_width = width;
    screen_height = height;
    if (x_step == 0 && line_step == 0)
        SetSteps(1, width);
    return SetClipRect(0, 0, width, height);
}

int CGraphics::SetSteps(int x_step, int line_step)
{
    this->x_step = x_step;
    this->line_step = line_step;
    return 1;
}

int CGraphics::SetClipRect(int left, int top, int right, int bottom)
{
    clip_left = std::max(left, 0);
    clip_top = std::max(top, 0);
    clip_right = std::min(std::max(right, 0), screen_width - 1);
    clip_bottom = std::min(std::max(bottom, 0), screen_height - 1);
    return 1;
}

uint16_t* CGraphics::GetPixelAddr(int x, int y) const
{
    REQUIRE(this->vram);
    REQUIRE(this->screen_width > 0 && this->screen_height > 0);
    return vram + (x * x_step + y * line_step);
}

void CGraphics::HLine(int x, int y, int count, uint16_t colour)
{
    draw_run(GetPixelAddr(x, y), x_step, count, colour);
}

void CGraphics::VLine(int x, int y, int count, uint16_t colour)
{
    draw_run(GetPixelAddr(x, y), line_step, count, colour);
}

void CGraphics::DrawRect(int x, int y, int width, int height, uint16_t colour)
{
    HLine(x, y, width, colour);
    HLine(x, y + height - 1, width, colour);
    VLine(x, y, height, colour);
    VLine(x + width - 1, y, height, colour);
}
