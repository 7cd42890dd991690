// What lies behind a menu handle.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

struct MenuItem {
    std::u16string text;
    WORD command = 0;
    HMENU sub_menu = nullptr;
    bool is_separator = false;
};

using MenuItems = std::vector<MenuItem>;

bool menu_exists(HMENU menu);
// Empty for a stale handle.
MenuItems menu_items(HMENU menu);

void remove_all_menus();
