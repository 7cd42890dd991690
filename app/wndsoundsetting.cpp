/*
 * Shows the sound switch as a single check box, filled from the live settings on creation and read
 * back by Apply.
 */
#include "app/wndsoundsetting.h"

#include "app/gbaconfig.h"
#include "app/members.h"

int CWndSoundSetting::OnCreate(WPARAM, LPARAM)
{
    MAKE_MEMBER(ckb_sound_open, NewControl<CCheckBox>(*this, u"Sound Open"));
    ckb_sound_open->SetCheck(g_config.sound_on);
    return FinishCreate(281, 281);
}

int CWndSoundSetting::OnSize(WPARAM, LPARAM)
{
    PlaceChild(ckb_sound_open, 35, 110, 211, 26);
    return 1;
}

std::vector<HWND> CWndSoundSetting::TabOrder() const
{
    return {ckb_sound_open->hwnd};
}

int CWndSoundSetting::Apply()
{
    // Nothing is written before this point, so Cancel has nothing to undo.
    g_config.sound_on = ckb_sound_open->GetCheck();
    return 1;
}

int CWndSoundSetting::DestroyControls()
{
    DeleteMembers(ckb_sound_open);
    return CSettingDialog::DestroyControls();
}
