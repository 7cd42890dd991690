/*
 * Shows the first two entries of a menu as soft keys and acts on their presses for the active
 * window. The entries are read from the menu handle at each drawing and each press, so the bar
 * holds no copy that could go stale.
 */
#include "platform/ui/menu_bar.h"

#include "platform/ui/look.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/menu_popup.h"

namespace {

class MenuBar : public Window {
public:
    explicit MenuBar(HMENU menu) : menu(menu) {}

    Box box() const override { return menu_bar_box(); }

    void draw(Canvas& canvas) const override
    {
        for (SoftKey key : {SoftKey::Left, SoftKey::Right})
            draw_soft_key(canvas, key, entry(key).value_or(MenuItem{}).text);
    }

    std::optional<MenuItem> entry(SoftKey key) const
    {
        const MenuItems entries = menu_items(menu);
        // Left is 0 and Right is 1, so a menu with one entry leaves the right key empty.
        const auto index = std::size_t(key);
        return index < entries.size() ? std::optional(entries[index]) : std::nullopt;
    }

private:
    HMENU menu;
};

} // namespace

std::shared_ptr<Window> make_menu_bar(HMENU menu)
{
    return std::make_shared<MenuBar>(menu);
}

bool menu_bar_takes(const InputEvent& event)
{
    const std::optional<SoftKey> key = soft_key_pressed(event);
    const Window* owner = active_window();
    // The cast holds only while menu_bar names a window from make_menu_bar().
    const auto* bar = owner ? static_cast<const MenuBar*>(find_window(owner->menu_bar)) : nullptr;
    if (!key || !bar || !bar->visible())
        return false;

    const std::optional<MenuItem> entry = bar->entry(*key);
    if (entry && entry->sub_menu)
        open_menu(owner->handle, *key, *entry);
    else if (entry)
        PostMessageW(owner->handle, WM_COMMAND, entry->command, 0);
    // A soft key with no entry takes the event too, which keeps the press from the window beneath.
    return true;
}
