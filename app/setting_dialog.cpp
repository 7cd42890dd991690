/*
 * Creates, navigates and tears down a settings window for the derived dialogs, which supply the
 * controls, the tab order and Apply. Open clears any earlier window; creation ends in
 * FinishCreate, whose last menu item tells Open whether it got that far.
 */
#include "app/setting_dialog.h"

#include "app/mainform.h"
#include "app/members.h"
#include "lib/winmisc.h"

int CSettingDialog::Open(HWND owner, const WCHAR* title)
{
    DestroyControls();
    PrepareCreate();
    SetText(title);
    SetParentHwnd(owner);
    Create();
    // The menu bar is made last. Without it the window lacks controls, and could never be closed.
    if (!mitem_cancel) {
        DestroyControls();
        return 0;
    }
    SetFocus(TabOrder().front());
    return 1;
}

int CSettingDialog::PreTranslate(const MSG* msg)
{
    const std::vector<HWND> tab_order = TabOrder();
    return NavigateKeys(tab_order.data(), int(tab_order.size()), msg);
}

int CSettingDialog::FinishCreate(int ref_width, int ref_height)
{
    MAKE_MEMBER(menu_bar, NewMenu(u"Menu"));
    MAKE_MEMBER(mitem_ok, NewMenu(u"Ok"));
    MAKE_MEMBER(mitem_cancel, NewMenu(u"Cancel"));
    menu_bar->AppendItem(mitem_ok);
    menu_bar->AppendItem(mitem_cancel);
    CreateMenuBar(hwnd, menu_bar);
    SetRefSize(ref_width, ref_height);
    return OnSize(0, 0);
}

int CSettingDialog::OnCommand(WPARAM wparam, LPARAM)
{
    if (mitem_ok->IsId(wparam) && Apply())
        g_main_form.SaveChangedSettings();
    // The window closes even if Apply returned 0; only the saving is skipped. OnClose deletes the
    // menu items, so nothing may use them after this.
    if (mitem_ok->IsId(wparam) || mitem_cancel->IsId(wparam))
        Close();
    return 1;
}

int CSettingDialog::DestroyControls()
{
    DeleteMembers(menu_bar, mitem_ok, mitem_cancel);
    return Destroy();
}
