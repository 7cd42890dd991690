// The main form's menu tree and its commands.
#include "app/mainform.h"

#include "app/gbaconfig.h"
#include "app/members.h"
#include "app/web_addresses.h"
#include "app/wndkbsetup.h"
#include "app/wndsoundsetting.h"
#include "app/wndvideosetting.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Builds the menu tree and carries out what is chosen from it. CreateMenus makes the menus and
// items as separate objects held in members; BuildMenus then joins them, filling the submenus, the
// left menu and finally the bar. It has to stop if creation fails, because joining uses those
// members. OnCommand later finds the sender by asking the same items whether the command's id is
// theirs. Where items form a numbered group, their place in the list is the value: a state slot,
// or one more than an index into this table.
constexpr int DIRECTIONS[] = {DIR_UPRIGHT, DIR_TURNED_LEFT, DIR_TURNED_RIGHT};

CPopupMenu* NewPopupMenu(CWnd* owner, const WCHAR* text, SourcePlace place = SourcePlace::current())
{
    CPopupMenu* menu = NewTraced<CPopupMenu>("CPopupMenu", place);
    // A null menu is passed on, and MAKE_MEMBER in CreateMenus reports it.
    if (menu) {
        menu->SetOwner(owner);
        menu->SetText(text);
        menu->Create();
    }
    return menu;
}

void AppendItems(CMenu* menu, std::initializer_list<CMenu*> items)
{
    for (CMenu* item : items)
        menu->AppendItem(item);
}

// Which of the items sent the command, counting from 1; 0 when none did.
int NumberOf(WPARAM command, std::initializer_list<CMenu*> items)
{
    const auto sender = std::ranges::find_if(items, [=](CMenu* item) { return item->IsId(command); });
    // If the second of three items sent the command, the distance is 1 and the result 2. The 0 for
    // no match lets OnCommand use the number itself as the condition.
    return sender == items.end() ? 0 : sender - items.begin() + 1;
}

} // namespace

int CMainForm::CreateMenus()
{
    // Each MAKE_MEMBER leaves the function with 0 when its object is missing, so the members after
    // it are not set by this call.
    MAKE_MEMBER(menu_bar, NewMenu(nullptr));
    // This menu and menu_right are given the form as owner; the submenus come from NewMenu, which
    // sets none.
    MAKE_MEMBER(menu_left, NewPopupMenu(this, u"Menu"));
    MAKE_MEMBER(mitem_loadrom, NewMenu(u"Load Rom"));
    MAKE_MEMBER(mitem_resume, NewMenu(u"Resume"));
    MAKE_MEMBER(mitem_exit, NewMenu(u"Exit"));

    MAKE_MEMBER(menu_right, NewPopupMenu(this, u"Help"));
    MAKE_MEMBER(mitem_help, NewMenu(u"Help"));
    MAKE_MEMBER(mitem_about, NewMenu(u"About"));

    MAKE_MEMBER(menu_dir, NewMenu(u"Screen direction"));
    // The three directions pair with DIRECTIONS by position: the first is upright, the second
    // turned left, the third turned right.
    MAKE_MEMBER(mitem_dir1, NewMenu(u"Direction 1"));
    MAKE_MEMBER(mitem_dir2, NewMenu(u"Direction 2"));
    MAKE_MEMBER(mitem_dir3, NewMenu(u"Direction 3"));

    MAKE_MEMBER(menu_savestate, NewMenu(u"Save state"));
    MAKE_MEMBER(mitem_save1, NewMenu(u"Save state 1"));
    MAKE_MEMBER(mitem_save2, NewMenu(u"Save state 2"));
    MAKE_MEMBER(mitem_save3, NewMenu(u"Save state 3"));

    MAKE_MEMBER(menu_loadstate, NewMenu(u"Load state"));
    MAKE_MEMBER(mitem_load1, NewMenu(u"Load state 1"));
    MAKE_MEMBER(mitem_load2, NewMenu(u"Load state 2"));
    MAKE_MEMBER(mitem_load3, NewMenu(u"Load state 3"));

    MAKE_MEMBER(menu_setting, NewMenu(u"Setting"));
    MAKE_MEMBER(mitem_kb_setting, NewMenu(u"Keyboard setting"));
    MAKE_MEMBER(mitem_video_setting, NewMenu(u"Display Setting"));
    MAKE_MEMBER(mitem_sound_setting, NewMenu(u"Sound Setting"));
    return 1;
}

int CMainForm::BuildMenus()
{
    if (!CreateMenus())
        return 0;
    // Until here the items belong to no menu. The lists give the order in which they are appended.
    AppendItems(menu_right, {mitem_help, mitem_about});
    AppendItems(menu_dir, {mitem_dir1, mitem_dir2, mitem_dir3});
    AppendItems(menu_savestate, {mitem_save1, mitem_save2, mitem_save3});
    AppendItems(menu_loadstate, {mitem_load1, mitem_load2, mitem_load3});
    AppendItems(menu_setting, {mitem_kb_setting, mitem_video_setting, mitem_sound_setting});

    menu_left->AppendItem(mitem_loadrom);
    menu_left->AppendSeparator();
    for (CMenu* submenu : {menu_setting, menu_loadstate, menu_savestate, menu_dir})
        menu_left->AppendPopup(submenu);
    menu_left->AppendSeparator();
    menu_left->AppendItem(mitem_resume);
    menu_left->AppendSeparator();
    menu_left->AppendItem(mitem_exit);

    menu_bar->AppendPopup(menu_left);
    menu_bar->AppendPopup(menu_right);
    return 1;
}

int CMainForm::OnCommand(WPARAM wparam, LPARAM)
{
    if (mitem_loadrom->IsId(wparam))
        LoadRom();
    else if (mitem_exit->IsId(wparam))
        OnClose(0, 0);
    else if (mitem_kb_setting->IsId(wparam))
        OpenKbSetup();
    else if (mitem_video_setting->IsId(wparam))
        OpenVideoSetting();
    else if (mitem_sound_setting->IsId(wparam))
        OpenSoundSetting();
    else if (mitem_resume->IsId(wparam))
        Resume();
    else if (mitem_about->IsId(wparam))
        OpenPage(HOME_PAGE_URL);
    else if (mitem_help->IsId(wparam))
        OpenPage(PRODUCT_PAGE_URL);
    else if (const int number = NumberOf(wparam, {mitem_dir1, mitem_dir2, mitem_dir3}))
        TurnScreen(DIRECTIONS[number - 1]);
    else if (const int slot = NumberOf(wparam, {mitem_save1, mitem_save2, mitem_save3}))
        SaveState(slot);
    else if (const int slot = NumberOf(wparam, {mitem_load1, mitem_load2, mitem_load3}))
        LoadState(slot);
    // Also the answer for a command that no item sent, and whatever the chosen action returned.
    return 1;
}

int CMainForm::TurnScreen(int direction)
{
    // Stored and saved before Resume, so that the game goes on with the new direction already set.
    g_config.screen_dir = direction;
    SaveChangedSettings();
    return Resume();
}

int CMainForm::OpenKbSetup()
{
    return wnd_kb_setup->Open(hwnd, u"Keyboard setting");
}

int CMainForm::OpenVideoSetting()
{
    return wnd_video_setting->Open(hwnd, u"Display Setting");
}

int CMainForm::OpenSoundSetting()
{
    return wnd_sound_setting->Open(hwnd, u"Sound Setting");
}
