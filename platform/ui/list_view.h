// The selection and scrolling of a list of rows, for drop-down lists and the file dialog.
#pragma once

#include "platform/ui/canvas.h"

#include <functional>

class ListView {
public:
    void set_box(Box new_box);
    void set_rows(int new_count, int selected_row);
    void select(int row);
    int selection() const { return selected; }

    // Takes the keys that move the selection, the wheel and the scroll bar. False for any other event.
    bool handle(const InputEvent& event);
    std::optional<int> row_at(POINT point) const;

    using RowPainter = std::function<void(int row, Box box, Pixel ink)>;
    void draw(Canvas& canvas, const RowPainter& paint_row) const;

private:
    bool handle_key(int key);
    void scroll_to(int row);
    void drag_scroll_bar(POINT point);
    int page() const;
    Box rows_box() const;
    Box scroll_bar_box() const;

    Box box;
    int count = 0;
    int selected = 0;
    int top = 0;
    bool dragging = false;
};
