// What the three settings dialogs share. The object lasts as long as the main form; its window, its controls
// and its menu bar of "Ok" and "Cancel" come and go.
#pragma once

#include "lib/comnctls.h"
#include "lib/menu.h"
#include "lib/wnd.h"

#include <vector>

class CSettingDialog : public CWnd {
public:
    // Closes the window first, if there is one.
    int Open(HWND owner, const WCHAR* title);
    // A dialog deletes its own controls, then calls this.
    virtual int DestroyControls();

    // Sees every message while the window exists. Non-zero means that it has used the message up.
    virtual int PreTranslate(const MSG* msg);
    // Writes the dialog's values to the live settings.
    virtual int Apply() = 0;

    int OnClose(WPARAM, LPARAM) override { return DestroyControls(); }
    int OnCommand(WPARAM wparam, LPARAM) override;

    CMenu* menu_bar = nullptr;
    CMenu* mitem_ok = nullptr;
    CMenu* mitem_cancel = nullptr;

protected:
    // The end of every OnCreate: the menu bar, and the first layout in a reference frame of this size.
    int FinishCreate(int ref_width, int ref_height);

    // The controls that the keys move the focus among, in their order. The first has the focus when the
    // dialog opens, so that a key works it at once.
    virtual std::vector<HWND> TabOrder() const = 0;
};
