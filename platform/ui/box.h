// Rectangles as the drawing code thinks of them: a corner and a size.
#pragma once

#include "platform/types.h"

#include <algorithm>

struct Box {
    int x = 0, y = 0, width = 0, height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    RECT rect() const { return {x, y, right(), bottom()}; }

    bool contains(POINT p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }

    Box moved(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    Box inset(int dx, int dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    Box inset(int amount) const { return inset(amount, amount); }

    // A box of another size with the same middle.
    Box centred(int new_width, int new_height) const
    {
        return {x + (width - new_width) / 2, y + (height - new_height) / 2, new_width, new_height};
    }

    Box clipped_to(Box other) const
    {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        return {left, top, std::max(std::min(right(), other.right()) - left, 0),
                std::max(std::min(bottom(), other.bottom()) - top, 0)};
    }

    Box pushed_inside(Box area) const
    {
        return {std::max(std::min(x, area.right() - width), area.x),
                std::max(std::min(y, area.bottom() - height), area.y), width, height};
    }

    // Each of these takes a strip off one side and returns the strip.
    Box cut_left(int amount)
    {
        x += amount;
        width -= amount;
        return {x - amount, y, amount, height};
    }

    Box cut_right(int amount)
    {
        width -= amount;
        return {right(), y, amount, height};
    }

    Box cut_top(int amount)
    {
        y += amount;
        height -= amount;
        return {x, y - amount, width, amount};
    }

    Box cut_bottom(int amount)
    {
        height -= amount;
        return {x, bottom(), width, amount};
    }
};
