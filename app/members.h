// Making and releasing the controls and menus that a form owns.
#pragma once

#include "lib/diag.h"
#include "lib/menu.h"

// Stores a new object in a member. When there is none, reports the member's name and returns 0.
#define MAKE_MEMBER(member, ...)                                                                             \
    do {                                                                                                     \
        member = __VA_ARGS__;                                                                                \
        REQUIRE(this->member);                                                                               \
    } while (false)

template <class... Objects>
void DeleteMembers(Objects*&... members)
{
    (DeleteTraced(members), ...);
}

// An item, a sub-menu or a menu bar; null when memory has run out.
inline CMenu* NewMenu(const WCHAR* text, SourcePlace place = SourcePlace::current())
{
    CMenu* menu = NewTraced<CMenu>("CMenu", place);
    if (menu) {
        menu->SetText(text);
        menu->Create();
    }
    return menu;
}
