#include "video/windows.h"

#include "video/compositor.h"
#include "video/obj_window.h"
#include "video/sprite_lists.h"

#include <algorithm>

namespace {

// From `start` up to `end`, round the edge of the screen when `end` comes first.
struct Extent {
    unsigned start, end;

    bool covers(unsigned position) const
    {
        return start <= end ? position >= start && position < end : position >= start || position < end;
    }

    // The first column after x at which `covers` may change.
    unsigned next_edge(unsigned x) const
    {
        unsigned edge = SCREEN_WIDTH;
        for (const unsigned candidate : {start, end}) {
            if (candidate > x)
                edge = std::min(edge, candidate);
        }
        return edge;
    }
};

Extent read_extent(u32 reg)
{
    return {get_field(io16(reg), WINDOW_START), get_field(io16(reg), WINDOW_END)};
}

// The line counter never reaches a bound past the last line: such a window never opens, or never closes.
bool is_open(Extent lines)
{
    return lines.start < LINES_PER_FRAME && (lines.end >= LINES_PER_FRAME || lines.covers(io16(REG_VCOUNT)));
}

Extent window_columns(bool enabled, u32 horizontal_reg, u32 vertical_reg)
{
    if (!enabled || !is_open(read_extent(vertical_reg)))
        return {};
    const Extent columns = read_extent(horizontal_reg);
    return {std::min<unsigned>(columns.start, SCREEN_WIDTH), std::min<unsigned>(columns.end, SCREEN_WIDTH)};
}

} // namespace

void windows_line(u16* row, u32 dispcnt)
{
    const Extent win0 = window_columns(dispcnt & DISPCNT_WIN0, REG_WIN0H, REG_WIN0V);
    const Extent win1 = window_columns(dispcnt & DISPCNT_WIN1, REG_WIN1H, REG_WIN1V);

    for (unsigned start = 0, end; start < SCREEN_WIDTH; start = end) {
        end = win0.next_edge(start);
        if (win0.covers(start)) {
            compose_span(start, end, row, get_field(io16(REG_WININ), WININ_WIN0), dispcnt);
            continue;
        }
        end = std::min(end, win1.next_edge(start));
        if (win1.covers(start)) {
            compose_span(start, end, row, get_field(io16(REG_WININ), WININ_WIN1), dispcnt);
            continue;
        }
        compose_span(start, end, row, get_field(io16(REG_WINOUT), WINOUT_OUTSIDE), dispcnt);
        if (dispcnt & DISPCNT_OBJ_WINDOW)
            obj_window_renderers.for_mapping(dispcnt)(OBJ_WINDOW_LIST, start, end, row);
    }
}
