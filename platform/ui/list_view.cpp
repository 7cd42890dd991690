/*
 * Keeps a selected row and a scroll position for rows it knows only by number; the caller paints
 * them through a callback. Keys go through select(), which limits the row and scrolls just far
 * enough to show it. The wheel and the scroll bar move only top, so the selection can be out of
 * view until it next changes.
 */
#include "platform/ui/list_view.h"

#include "platform/keyboard.h"
#include "platform/ui/look.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"

#include <utility>

namespace {

constexpr int ROWS_PER_WHEEL_STEP = 3;

} // namespace

void ListView::set_box(Box new_box)
{
    box = new_box;
    select(selected);
}

void ListView::set_rows(int new_count, int selected_row)
{
    count = new_count;
    top = 0;
    select(selected_row);
}

void ListView::select(int row)
{
    // The maximum comes last, so an empty list, where count - 1 is -1, has selection 0.
    selected = std::max(std::min(row, count - 1), 0);
    // With five rows to a page and top at 2, selecting row 9 limits top to 5..9 and so scrolls to
    // 5.
    scroll_to(std::clamp(top, selected - page() + 1, selected));
}

bool ListView::handle(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyRepeat: return handle_key(event.key);
    case InputEvent::Wheel: scroll_to(top + event.wheel_steps * ROWS_PER_WHEEL_STEP); return true;
    // A press on the bar also jumps there at once. A press elsewhere returns false, which leaves
    // it to the caller.
    case InputEvent::LeftDown: dragging = scroll_bar_box().contains(event.point); [[fallthrough]];
    case InputEvent::PointerMove:
        if (dragging)
            drag_scroll_bar(event.point);
        return dragging;
    case InputEvent::LeftUp: return std::exchange(dragging, false);
    default: return false;
    }
}

bool ListView::handle_key(int key)
{
    switch (key) {
    case VK_UP: select(selected - 1); return true;
    case VK_DOWN: select(selected + 1); return true;
    case VK_PRIOR: select(selected - page()); return true;
    case VK_NEXT: select(selected + page()); return true;
    case VK_HOME: select(0); return true;
    case VK_END: select(count - 1); return true;
    default: return false;
    }
}

std::optional<int> ListView::row_at(POINT point) const
{
    const int row = top + (point.y - box.y) / theme().row_height;
    // The page limit rules out the strip below the last whole row: 100 pixels of 30-pixel rows
    // show three, and a press at 95 hits none.
    if (!rows_box().contains(point) || row >= std::min(top + page(), count))
        return std::nullopt;
    return row;
}

void ListView::scroll_to(int row)
{
    top = std::max(std::min(row, count - page()), 0);
    invalidate_screen();
}

void ListView::drag_scroll_bar(POINT point)
{
    // Centres the page on the pointer: of 100 rows, ten to a page in a box 200 high, a point 100
    // down gives 50 - 5 = 45.
    scroll_to((point.y - box.y) * count / box.height - page() / 2);
}

int ListView::page() const
{
    return std::max(box.height / theme().row_height, 1);
}

Box ListView::scroll_bar_box() const
{
    // The bar has no width when the rows fit on one page, and rows_box() then takes the whole box.
    return Box(box).cut_right(count > page() ? theme().font.size : 0);
}

Box ListView::rows_box() const
{
    return Box(box).cut_left(box.width - scroll_bar_box().width);
}

void ListView::draw(Canvas& canvas, const RowPainter& paint_row) const
{
    const Theme look = theme();
    Box rest = rows_box();
    for (int row = top; row < std::min(top + page(), count); row++) {
        const Box row_box = rest.cut_top(look.row_height);
        paint_row(row, row_box.inset(2 * look.gap, 0), draw_row(canvas, row_box, row == selected));
    }
    if (count <= page())
        return;

    const Box track = scroll_bar_box().centred(look.gap + 2, box.height);
    Box thumb = track;
    thumb.height = std::max(track.height * page() / count, look.icon_size);
    // The early return above keeps the divisor positive. At the last scroll position top equals
    // it, and the thumb touches the bottom.
    thumb.y += (track.height - thumb.height) * top / (count - page());
    canvas.fill_rounded(track, track.width, PANEL);
    canvas.fill_rounded(thumb, track.width, OUTLINE);
}
