/*
 * Lets the user give each function a new key, working on `tmp_config` until Apply copies it to the
 * live settings. SelectKey switches between two states: showing the key of a list entry, and
 * capturing, in which PreTranslate stores the next key press and goes back to showing. The
 * keyboard hook can be installed for the capture and is removed when it ends or the window goes.
 */
#include "app/wndkbsetup.h"

#include "app/full_screen.h"
#include "app/members.h"

#include <iterator>
#include <utility>

namespace {

// Any negative index makes SelectKey start a capture.
constexpr int START_CAPTURE = -1;

// A row's position is also its index in the combo box, so the two must stay in the same order. The
// member pointers let one piece of code reach any setting in any CGbaConfig; a null `auto_fire`
// marks a function without that option.
constexpr struct {
    const WCHAR* name;
    int CGbaConfig::*key;
    int CGbaConfig::*auto_fire = nullptr;
} FUNCTIONS[] = {
    {u"Up", &CGbaConfig::vk_up},
    {u"Down", &CGbaConfig::vk_down},
    {u"Left", &CGbaConfig::vk_left},
    {u"Right", &CGbaConfig::vk_right},
    {u"A", &CGbaConfig::vk_a, &CGbaConfig::auto_a},
    {u"B", &CGbaConfig::vk_b, &CGbaConfig::auto_b},
    {u"L", &CGbaConfig::vk_l},
    {u"R", &CGbaConfig::vk_r},
    {u"Select", &CGbaConfig::vk_select},
    {u"Start", &CGbaConfig::vk_start},
    {u"Display switch", &CGbaConfig::vk_switch},
    {u"Save state 1", &CGbaConfig::vk_save1},
    {u"Load state 1", &CGbaConfig::vk_load1},
};

} // namespace

int HookForCapture()
{
    // The flag is 1 only while InstallKeyHook runs. A setting of 0 is put back afterwards, so
    // capturing a key does not change the user's choice.
    const int setting = std::exchange(g_config.use_kb_hook, 1);
    InstallKeyHook();
    g_config.use_kb_hook = setting;
    return 1;
}

int CWndKbSetup::OnCreate(WPARAM, LPARAM)
{
    MAKE_MEMBER(cb_select_key, NewControl<CCombBox>(*this, nullptr, CBS_DROPDOWNLIST));
    MAKE_MEMBER(st_1, NewControl<CStatic>(*this, u"Select key:"));
    MAKE_MEMBER(st_2, NewControl<CStatic>(*this, u"value"));
    MAKE_MEMBER(st_cur_value, NewControl<CStatic>(*this, u"0x0"));
    MAKE_MEMBER(pb_reset, NewControl<CButton>(*this, u"Reset"));
    MAKE_MEMBER(ckb_auto, NewControl<CCheckBox>(*this, u"Auto shot on"));
    MAKE_MEMBER(ckb_show_screenkb, NewControl<CCheckBox>(*this, u"Show screen pad"));
    MAKE_MEMBER(ckb_use_all_key, NewControl<CCheckBox>(*this, u"Capture all keys"));
    MAKE_MEMBER(tmp_config, NewTraced<CGbaConfig>("CGbaConfig"));

    // Must come before SelectKey below, which reads the key through a pointer into this copy.
    tmp_config->Copy(&g_config);
    ckb_show_screenkb->SetCheck(tmp_config->show_screen_pad);
    ckb_use_all_key->SetCheck(tmp_config->use_kb_hook);
    for (const auto& function : FUNCTIONS)
        cb_select_key->AddString(function.name);
    cb_select_key->SetCurSel(0);
    SelectKey(0);
    return FinishCreate(280, 280);
}

int CWndKbSetup::OnSize(WPARAM, LPARAM)
{
    PlaceChild(cb_select_key, 10, 45, 201, 120);
    PlaceChild(st_1, 10, 10, 146, 26);
    PlaceChild(st_2, 10, 80, 81, 26);
    PlaceChild(st_cur_value, 100, 80, 86, 26);
    PlaceChild(pb_reset, 195, 80, 71, 26);
    PlaceChild(ckb_auto, 10, 120, 116, 26);
    PlaceChild(ckb_show_screenkb, 10, 160, 161, 26);
    PlaceChild(ckb_use_all_key, 10, 200, 161, 26);
    return 1;
}

int* CWndKbSetup::KeySlot(int index)
{
    // There are 13 rows, so 0 to 12 give a slot, while -1 and 13 give null. The slot lies inside
    // `tmp_config` and dies with it.
    return index >= 0 && index < std::ssize(FUNCTIONS) ? &(tmp_config->*FUNCTIONS[index].key) : nullptr;
}

int* CWndKbSetup::AutoFireSlot(int index)
{
    // KeySlot does the range check before the table is indexed. Index 4, "A", gives `auto_a`;
    // index 0, "Up", gives null.
    return KeySlot(index) && FUNCTIONS[index].auto_fire ? &(tmp_config->*FUNCTIONS[index].auto_fire)
                                                        : nullptr;
}

int CWndKbSetup::SelectKey(int index)
{
    if (index < 0)
        return StartCapture();

    capturing = 0;
    const int* pkey = KeySlot(index);
    REQUIRE(pkey);
    const int* auto_fire = AutoFireSlot(index);
    // Without an auto-fire slot the box is both unticked and disabled, so no tick from the
    // previous entry remains.
    ckb_auto->SetCheck(auto_fire && *auto_fire);
    EnableWindow(ckb_auto->hwnd, auto_fire != nullptr);
    st_cur_value->SetTextFormat(u"0x%x", *pkey);
    return RemoveKeyHook();
}

int CWndKbSetup::StartCapture()
{
    HookIfAsked();
    st_cur_value->SetText(u"Press any key");
    capturing = 1;
    return 1;
}

void CWndKbSetup::HookIfAsked()
{
    // Removing first means that a repeated call does not add a second hook, and that an unticked
    // box leaves none.
    RemoveKeyHook();
    if (ckb_use_all_key->GetCheck())
        HookForCapture();
}

int CWndKbSetup::PreTranslate(const MSG* msg)
{
    // Comes before the base class, which would otherwise take keys such as Tab to move the focus.
    if (capturing && msg->message == WM_KEYDOWN) {
        const int selection = cb_select_key->GetCurSel();
        int* pkey = KeySlot(selection);
        REQUIRE(pkey);
        *pkey = msg->wParam;
        // Ends the capture after one key and shows its code, for example 0x25 for VK_LEFT.
        return SelectKey(selection);
    }
    return CSettingDialog::PreTranslate(msg);
}

std::vector<HWND> CWndKbSetup::TabOrder() const
{
    return {cb_select_key->hwnd, pb_reset->hwnd, ckb_auto->hwnd, ckb_show_screenkb->hwnd,
            ckb_use_all_key->hwnd};
}

int CWndKbSetup::OnCommand(WPARAM wparam, LPARAM lparam)
{
    const int selection = cb_select_key->GetCurSel();
    if (cb_select_key->IsCommandFrom(wparam) && GetNotifyCode(wparam) == CBN_SELCHANGE)
        SelectKey(selection);
    else if (int* auto_fire = AutoFireSlot(selection); auto_fire && ckb_auto->IsCommandFrom(wparam))
        *auto_fire = ckb_auto->GetCheck();
    else if (ckb_use_all_key->IsCommandFrom(wparam))
        HookIfAsked();
    else if (pb_reset->IsCommandFrom(wparam))
        SelectKey(START_CAPTURE);
    // Must be last: on Ok or Cancel it closes the window, which deletes the controls used above.
    return CSettingDialog::OnCommand(wparam, lparam);
}

int CWndKbSetup::Apply()
{
    // These two boxes are read only now; keys and auto-fire ticks went into the copy as they
    // changed.
    tmp_config->show_screen_pad = ckb_show_screenkb->GetCheck();
    tmp_config->use_kb_hook = ckb_use_all_key->GetCheck();
    return g_config.Copy(tmp_config);
}

int CWndKbSetup::DestroyControls()
{
    // The hook is not part of the window, so closing in the middle of a capture has to remove it
    // here.
    RemoveKeyHook();
    capturing = 0;
    DeleteMembers(tmp_config, cb_select_key, st_1, st_2, st_cur_value, pb_reset, ckb_auto, ckb_show_screenkb,
                  ckb_use_all_key);
    return CSettingDialog::DestroyControls();
}
