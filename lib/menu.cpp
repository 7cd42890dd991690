#include "lib/menu.h"

#include "lib/diag.h"
#include "lib/wnd.h"
#include "platform/menu.h"

int CMenu::Clear()
{
    hmenu = parent_menu = nullptr;
    text = nullptr;
    owner = nullptr;
    id = CWnd::NextCtrlId();
    return 1;
}

int CMenu::Destroy()
{
    if (hmenu)
        DestroyMenu(hmenu);
    return Clear();
}

int CMenu::SetText(const WCHAR* text)
{
    if (!hmenu)
        this->text = text;
    return 1;
}

int CMenu::Create()
{
    hmenu = CreateMenu();
    return 1;
}

int CMenu::AppendPopup(CMenu* menu)
{
    REQUIRE(menu);
    menu->parent_menu = hmenu;
    return AppendMenuW(hmenu, MF_POPUP, UINT_PTR(menu->hmenu), menu->text);
}

int CMenu::AppendItem(CMenu* item)
{
    REQUIRE(item);
    item->parent_menu = hmenu;
    return AppendMenuW(hmenu, MF_STRING, item->id, item->text);
}

int CMenu::AppendSeparator()
{
    return AppendMenuW(hmenu, MF_SEPARATOR, 0, nullptr);
}

int CPopupMenu::Create()
{
    hmenu = CreatePopupMenu();
    return 1;
}

int CPopupMenu::SetOwner(CWnd* window)
{
    owner = window;
    return 1;
}
