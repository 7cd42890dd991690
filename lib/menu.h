// Menu bars, sub-menus and menu items, which are all one kind of object with a command id of its own.
#pragma once

#include "platform/types.h"

class CWnd;

class CMenu {
public:
    CMenu() { Init(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu() { Destroy(); }

    // Each of these gives the object a new id.
    int Clear();
    int Init() { return Clear(); }
    int Destroy();

    // Ignored after Create. The caller keeps the text alive until the object has been appended.
    int SetText(const WCHAR* text);
    int Create();

    int AppendPopup(CMenu* menu);
    int AppendItem(CMenu* item);
    int AppendSeparator();

    // Whether a WM_COMMAND with this first parameter came from this item.
    int IsId(WPARAM wparam) const { return LOWORD(wparam) == id; }

    HMENU hmenu;
    HMENU parent_menu;
    const WCHAR* text;
    int id;
    CWnd* owner;
};

class CPopupMenu : public CMenu {
public:
    int Create();
    int SetOwner(CWnd* window);
};
