/*
 * Keeps menus in a table by handle, each a list of items that may refer to other menus by their
 * handles. Changes to a menu mark the screen for redrawing.
 */
#include "platform/menu.h"

#include "platform/text.h"
#include "platform/ui/handle_table.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/screen.h"

namespace {

constexpr auto menus = HandleTable<HMENU, MenuItems>::instance;

} // namespace

bool menu_exists(HMENU menu)
{
    return menus().find(menu) != nullptr;
}

MenuItems menu_items(HMENU menu)
{
    // The caller gets a copy, which later changes to the menu do not touch.
    return menu_exists(menu) ? *menus().find(menu) : MenuItems{};
}

void remove_all_menus()
{
    menus().clear();
}

HMENU CreateMenu()
{
    return menus().add(std::make_shared<MenuItems>());
}

// Whether a menu is a bar or pops up depends only on where it is put.
HMENU CreatePopupMenu()
{
    return CreateMenu();
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, const WCHAR* text)
{
    // With MF_POPUP the item number is really the handle of the sub-menu, which must already
    // exist.
    const HMENU sub_menu = flags & MF_POPUP ? HMENU(item) : nullptr;
    if (!menu_exists(menu) || ((flags & MF_POPUP) && !menu_exists(sub_menu)))
        return false;
    menus().find(menu)->push_back({
        .text = std::u16string(text_or_empty(text)),
        .command = WORD(item),
        .sub_menu = sub_menu,
        .is_separator = bool(flags & MF_SEPARATOR),
    });
    invalidate_screen();
    return true;
}

BOOL DestroyMenu(HMENU menu)
{
    // Holds the items beyond their removal from the table, for the loop below.
    const std::shared_ptr<MenuItems> items = menus().find(menu);
    if (!items)
        return false;
    // Removed before its sub-menus, so a menu that contains itself is not found again and the
    // recursion ends.
    menus().remove(menu);
    for (const MenuItem& item : *items)
        DestroyMenu(item.sub_menu);
    invalidate_screen();
    return true;
}
