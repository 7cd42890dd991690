/*
 * Runs a pop-up menu and its sub-menus as a stack of levels, of which the last is the innermost
 * and the one that keys and hovering work on. Choosing an item either pushes another level or
 * posts the item's command to the owner and closes the pop-up. Closing the last level closes the
 * pop-up as well, so code that may have closed one must check for an empty stack before using it.
 */
#include "platform/ui/menu_popup.h"

#include "platform/keyboard.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/popup.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

namespace {

constexpr int NARROWEST_MENU_EMS = 7;

int height_of(const MenuItem& item)
{
    // A separator is a one-pixel line with a gap above and below, 9 pixels for a gap of 4; draw()
    // insets by the same gap to find the line.
    return item.is_separator ? 2 * theme().gap + 1 : theme().row_height;
}

// Where menus may lie: everywhere above the menu bar.
Box menu_area()
{
    return screen_box().cut_top(menu_bar_box().y).inset(theme().gap);
}

// One open menu.
struct Level {
    explicit Level(MenuItems new_items);

    Box item_box(int index) const;
    std::optional<int> item_at(POINT point) const;
    void move_selection(int direction);
    void draw(Canvas& canvas, bool innermost) const;
    int count() const { return int(items.size()); }

    MenuItems items;
    Box card;
    int selected;
};

// Starting on the last item lets move_selection(+1) wrap round to the first that is not a
// separator. The items member is declared before selected, so count() is already right here. With
// no items selected stays -1, which is why callers discard empty menus.
Level::Level(MenuItems new_items) : items(std::move(new_items)), selected(count() - 1)
{
    const Theme look = theme();
    int widest = NARROWEST_MENU_EMS * look.font.size;
    for (const MenuItem& item : items) {
        widest = std::max(widest, text_width(item.text, look.font) + (item.sub_menu ? look.row_height : 0));
        card.height += height_of(item);
    }
    card.width = std::min(widest + 2 * look.padding + 2 * look.gap, menu_area().width);
    card.height += 2 * look.gap;
    move_selection(+1);
}

Box Level::item_box(int index) const
{
    // Works on a copy and cuts off the items above. The heights must be those the constructor
    // added up, or the last items would not fit the card.
    Box rest = card.inset(theme().gap);
    for (int i = 0; i < index; i++)
        rest.cut_top(height_of(items[i]));
    return rest.cut_top(height_of(items[index]));
}

std::optional<int> Level::item_at(POINT point) const
{
    for (int i = 0; i < count(); i++) {
        if (!items[i].is_separator && item_box(i).contains(point))
            return i;
    }
    return std::nullopt;
}

void Level::move_selection(int direction)
{
    // Stops after one full round, so a menu of nothing but separators cannot loop for ever.
    for (int tries = 0; tries < count(); tries++) {
        // Adding count() keeps the remainder from going negative: Up from item 0 of 5 gives (0 - 1
        // + 5) % 5 = 4.
        selected = (selected + direction + count()) % count();
        if (!items[selected].is_separator)
            return;
    }
}

void Level::draw(Canvas& canvas, bool innermost) const
{
    const Theme look = theme();
    draw_card(canvas, card);
    for (int i = 0; i < count(); i++) {
        Box box = item_box(i);
        if (items[i].is_separator) {
            canvas.fill(box.inset(look.gap), RULE);
            continue;
        }
        // In the outer menus a muted row marks the path to the open sub-menu.
        if (i == selected && !innermost)
            canvas.fill_rounded(box, look.radius - 1, RULE);
        const Pixel ink = draw_row(canvas, box, i == selected && innermost);
        draw_label(canvas, box.inset(look.padding, 0), items[i].text, look.font, ink);
        if (items[i].sub_menu)
            draw_icon(canvas, box.cut_right(look.row_height), Icon::ChevronRight, ink);
    }
}

class MenuPopup : public Popup {
public:
    MenuPopup(HWND owner, SoftKey key, std::u16string title, MenuItems items);

    void draw(Canvas& canvas) const override;
    void handle(const InputEvent& event) override;

private:
    void on_key(int pressed);
    void on_click(POINT point);
    void on_hover(POINT point);
    void choose();
    void open_sub_menu();
    void close_level();

    HWND owner;
    SoftKey key;
    std::u16string title;
    std::vector<Level> levels;
};

MenuPopup::MenuPopup(HWND owner, SoftKey key, std::u16string title, MenuItems items)
    : owner(owner), key(key), title(std::move(title))
{
    const Box area = menu_area();
    Box& card = levels.emplace_back(std::move(items)).card;
    // Puts the card beyond the bottom corner on the key's side, and pushed_inside() brings it back
    // against the edges of the area.
    card = card.moved(key == SoftKey::Left ? area.x : area.right(), area.bottom()).pushed_inside(area);
}

void MenuPopup::draw(Canvas& canvas) const
{
    draw_soft_key(canvas, key, title, true);
    for (const Level& level : levels)
        level.draw(canvas, &level == &levels.back());
}

void MenuPopup::handle(const InputEvent& event)
{
    if (const std::optional<SoftKey> pressed = soft_key_pressed(event)) {
        // With the left key's menu open, F1 just closes it, while F2 closes it and then works the
        // bar as usual. Members can still be read after close() because popup_takes() in input.cpp
        // holds a shared pointer during the call.
        close();
        if (pressed != key)
            menu_bar_takes(event);
    } else if (event.is_keystroke()) {
        on_key(event.key);
    } else if (event.kind == InputEvent::LeftDown) {
        on_click(event.point);
    } else if (event.kind == InputEvent::PointerMove) {
        on_hover(event.point);
    }
}

void MenuPopup::on_key(int pressed)
{
    switch (pressed) {
    case VK_UP: levels.back().move_selection(-1); break;
    case VK_DOWN: levels.back().move_selection(+1); break;
    case VK_RIGHT: open_sub_menu(); break;
    case VK_LEFT:
        // Left goes back from a sub-menu but does not close the outermost menu, as Escape does.
        if (levels.size() > 1)
            close_level();
        break;
    case VK_RETURN: choose(); break;
    case VK_ESCAPE: close_level(); break;
    }
    invalidate_screen();
}

void MenuPopup::on_click(POINT point)
{
    // Closes menus from the innermost out until one lies under the pointer. A click outside them
    // all empties the stack.
    while (!levels.empty() && !levels.back().card.contains(point))
        close_level();
    if (!levels.empty() && levels.back().item_at(point)) {
        // Moves the selection to the clicked item, since choose() acts on the selection.
        on_hover(point);
        choose();
    }
    invalidate_screen();
}

void MenuPopup::on_hover(POINT point)
{
    Level& level = levels.back();
    if (const std::optional<int> item = level.item_at(point); item && item != level.selected) {
        level.selected = *item;
        invalidate_screen();
    }
}

void MenuPopup::choose()
{
    const MenuItem& item = levels.back().items[levels.back().selected];
    if (item.sub_menu) {
        open_sub_menu();
    } else if (!item.is_separator) {
        PostMessageW(owner, WM_COMMAND, item.command, 0);
        close();
    }
}

// Beside its item, and over the menu it came from when the screen is too narrow for that.
void MenuPopup::open_sub_menu()
{
    const Level& outer = levels.back();
    Level inner(menu_items(outer.items[outer.selected].sub_menu));
    // A level without items would have no valid selection to draw or choose.
    if (inner.items.empty())
        return;
    const Box item = outer.item_box(outer.selected);
    // Menus of the right key open leftwards, as they start at the right edge. Raising the card by
    // its inner gap lines up its first item with the item it came from.
    const int x = key == SoftKey::Left ? item.right() : item.x - inner.card.width;
    inner.card = inner.card.moved(x, item.y - theme().gap).pushed_inside(menu_area());
    // This can move the levels in memory, so outer must not be used after it.
    levels.push_back(std::move(inner));
}

void MenuPopup::close_level()
{
    levels.pop_back();
    if (levels.empty())
        close();
}

} // namespace

void open_menu(HWND owner, SoftKey key, const MenuItem& bar_entry)
{
    if (MenuItems items = menu_items(bar_entry.sub_menu); !items.empty())
        open_popup(std::make_shared<MenuPopup>(owner, key, bar_entry.text, std::move(items)));
}
