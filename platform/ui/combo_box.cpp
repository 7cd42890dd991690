// The "COMBOBOX" class: a field that shows the selected text, and the list that drops down from it.
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/ui/control.h"
#include "platform/ui/list_view.h"
#include "platform/ui/popup.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

namespace {

// Posted by the list to its combo box, with the index chosen.
constexpr UINT ITEM_CHOSEN = WM_USER;

using Items = std::vector<std::u16string>;

// Works on its own copy of the items and knows the combo box only by handle. The choice goes back
// as a posted ITEM_CHOSEN.
class DropDownList : public Popup {
public:
    DropDownList(HWND combo_box, Box field, const Items& items, int selection);

    void draw(Canvas& canvas) const override;
    void handle(const InputEvent& event) override;

private:
    void choose(int index);

    HWND combo_box;
    Items items;
    Box card;
    ListView list;
};

// Below the field, or above it when only there would be room for more.
Box place_card(Box field, int item_count)
{
    const Theme look = theme();
    const int room_below = menu_bar_box().y - field.bottom();
    const int room_above = field.y - caption_box().bottom();
    const auto rows_in = [&](int room) {
        // Four gaps are set aside: one between field and card, two for the card's padding and one
        // beyond it. With a gap of 4 and rows of 20, a room of 100 holds (100 - 16) / 20 = 4 rows.
        // There must be at least one item, or the clamp's bounds would cross; drop_down() sees to
        // that.
        return std::clamp((room - 4 * look.gap) / look.row_height, 1, item_count);
    };
    // A tie goes below, so a list that fits whole on both sides drops down.
    const bool above = rows_in(room_above) > rows_in(room_below);
    const int height = rows_in(above ? room_above : room_below) * look.row_height + 2 * look.gap;
    const int y = above ? field.y - look.gap - height : field.bottom() + look.gap;
    // At least one row is asked for even where none fits, so the card may still need moving onto
    // the screen.
    return Box{field.x, y, field.width, height}.pushed_inside(screen_box());
}

DropDownList::DropDownList(HWND combo_box, Box field, const Items& items, int selection)
    : combo_box(combo_box), items(items), card(place_card(field, int(items.size())))
{
    list.set_box(card.inset(theme().gap));
    list.set_rows(int(items.size()), selection);
}

void DropDownList::draw(Canvas& canvas) const
{
    draw_card(canvas, card);
    list.draw(canvas,
              [&](int row, Box box, Pixel ink) { draw_label(canvas, box, items[row], theme().font, ink); });
}

void DropDownList::handle(const InputEvent& event)
{
    // The list has first call on each event; what it handles goes no further.
    if (list.handle(event))
        return;
    const std::optional<int> row = list.row_at(event.point);
    // The row under the pointer becomes the selection, so Return and Space choose the row last
    // pointed at or moved to.
    if (event.kind == InputEvent::PointerMove && row && *row != list.selection())
        list.select(*row);
    else if (event.kind == InputEvent::LeftDown && row)
        choose(*row);
    else if (event.is_key(VK_RETURN) || event.is_key(VK_SPACE))
        choose(list.selection());
    else if (event.is_key(VK_ESCAPE) || (event.kind == InputEvent::LeftDown && !card.contains(event.point)))
        close();
}

void DropDownList::choose(int index)
{
    // Posting only queues the message; the combo box acts on it later, in its own receive().
    PostMessageW(combo_box, ITEM_CHOSEN, index, 0);
    close();
}

class ComboBox : public Control {
public:
    LRESULT receive(UINT message, WPARAM wparam, LPARAM lparam) override;
    void draw(Canvas& canvas) const override;
    // The height in `place` is ignored: the closed field is as tall as the theme says.
    Box box() const override { return {place.x, place.y, place.width, theme().field_height}; }
    bool takes_key_repeats() const override { return true; }

private:
    void on_key(int key) override;
    void on_press(POINT) override { drop_down(); }

    void drop_down() const;
    void choose(int index);
    bool has_item(int index) const { return index >= 0 && index < int(items.size()); }

    Items items;
    int selection = CB_ERR;
};

LRESULT ComboBox::receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case CB_ADDSTRING:
        items.emplace_back(text_or_empty(reinterpret_cast<const WCHAR*>(lparam)));
        return LRESULT(items.size()) - 1;
    case CB_GETCURSEL: return selection;
    // An index out of range clears the selection. Unlike choose(), this doesn't notify the parent.
    case CB_SETCURSEL: invalidate_screen(); return selection = has_item(int(wparam)) ? int(wparam) : CB_ERR;
    case ITEM_CHOSEN: choose(int(wparam)); return 0;
    default: return Control::receive(message, wparam, lparam);
    }
}

void ComboBox::on_key(int key)
{
    // With nothing selected, CB_ERR being -1, either arrow key picks item 0. At the ends choose()
    // refuses the step: Up on item 0 asks for 0 again, and Down on the last item asks for one that
    // doesn't exist.
    if (key == VK_UP)
        choose(std::max(selection - 1, 0));
    else if (key == VK_DOWN)
        choose(selection + 1);
    else if (key == VK_RETURN || key == VK_SPACE)
        drop_down();
}

void ComboBox::drop_down() const
{
    if (!items.empty())
        open_popup(std::make_shared<DropDownList>(handle, box_on_screen(), items, selection));
}

void ComboBox::choose(int index)
{
    // Choosing the current item again is no change, so the parent isn't told. This also drops the
    // index of a list closed with nothing selected.
    if (!has_item(index) || index == selection)
        return;
    // Stored before the parent is notified, so that CB_GETCURSEL from its handler returns the new
    // index.
    selection = index;
    invalidate_screen();
    notify_parent(CBN_SELCHANGE);
}

void ComboBox::draw(Canvas& canvas) const
{
    const Theme look = theme();
    Box box = box_on_screen();
    draw_field(canvas, box, state());
    // cut_right() takes the arrow's strip off `box`, which keeps the text's box clear of the
    // arrow.
    draw_icon(canvas, box.cut_right(look.icon_size + 2 * look.gap), Icon::ChevronDown,
              enabled() ? FAINT_INK : DISABLED_INK);
    box.cut_left(2 * look.gap);
    if (has_item(selection))
        draw_label(canvas, box, items[selection], look.font, ink_for(state()));
}

} // namespace

std::shared_ptr<Window> make_combo_box()
{
    return std::make_shared<ComboBox>();
}
