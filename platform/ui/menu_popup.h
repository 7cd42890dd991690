// A menu that has popped up from the menu bar, with the sub-menus opened from it.
#pragma once

#include "platform/ui/look.h"
#include "platform/ui/menu_items.h"

// The command chosen is posted to the owner.
void open_menu(HWND owner, SoftKey key, const MenuItem& bar_entry);
