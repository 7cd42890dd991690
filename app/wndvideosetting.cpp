/*
 * Fills its controls from the live settings when the window is created, and writes them back only
 * in Apply. Both lists are built so that a position converts directly to a setting: frame skip
 * uses the position itself, and the scale goes through ScaleToIndex and IndexToScale. The delay is
 * free text and is parsed on Apply.
 */
#include "app/wndvideosetting.h"

#include "app/gbaconfig.h"
#include "app/members.h"
#include "lib/encoder.h"
#include "lib/mem.h"
#include "platform/code_page.h"

#include <cstdlib>
#include <string>

namespace {

// From SCALE_NONE to SCALE_FIT.
constexpr const WCHAR* SCALE_NAMES[] = {
    u"No scale",
    u"Double size(VGA)",
    u"Scale to full screen",
    u"Scale to full screen(keep ratio)",
};

} // namespace

int CWndVideoSetting::ScaleToIndex(int scale)
{
    // SCALE_NONE + 2 gives entry 2; a value outside the range selects entry 0.
    return scale >= SCALE_NONE && scale <= SCALE_FIT ? scale - SCALE_NONE : 0;
}

int CWndVideoSetting::IndexToScale(int index)
{
    // With four names, 0 to 3 are valid; -1, for no selection, becomes SCALE_NONE.
    return index >= 0 && index < std::ssize(SCALE_NAMES) ? SCALE_NONE + index : SCALE_NONE;
}

int CWndVideoSetting::OnCreate(WPARAM, LPARAM)
{
    MAKE_MEMBER(st_1, NewControl<CStatic>(*this, u"Frame skip"));
    MAKE_MEMBER(cb_frame_skip, NewControl<CCombBox>(*this, nullptr, CBS_DROPDOWNLIST));
    MAKE_MEMBER(st_2, NewControl<CStatic>(*this, u"Delay per frame"));
    MAKE_MEMBER(st_3, NewControl<CStatic>(*this, u"Screen Scale"));
    MAKE_MEMBER(cb_scale, NewControl<CCombBox>(*this, nullptr, CBS_DROPDOWNLIST));
    MAKE_MEMBER(eb_delay, NewControl<CEditBox>(*this, nullptr, WS_BORDER | ES_AUTOHSCROLL));
    MAKE_MEMBER(ckb_use_2xsai, NewControl<CCheckBox>(*this, u"Use 2xSai(Slow)"));
    MAKE_MEMBER(pb_clear, NewControl<CButton>(*this, u"Clear"));
    ShowSettings();
    return FinishCreate(241, 321);
}

void CWndVideoSetting::ShowSettings()
{
    // Starts at 0 and includes the maximum, so each entry's position equals its number and Apply
    // can store the position as it is.
    for (int skip = 0; skip <= FRAME_SKIP_MAX; ++skip)
        cb_frame_skip->AddString(to_utf16(std::to_string(skip)).c_str());
    cb_frame_skip->SetCurSel(g_config.FrameSkip());
    ckb_use_2xsai->SetCheck(g_config.use_2xsai);
    for (const WCHAR* name : SCALE_NAMES)
        cb_scale->AddString(name);
    cb_scale->SetCurSel(ScaleToIndex(g_config.scale));
    eb_delay->SetTextFormat(u"%d", g_config.delay_per_frame);
}

int CWndVideoSetting::OnSize(WPARAM, LPARAM)
{
    PlaceChild(st_1, 15, 20, 191, 31);
    // The height of a drop-down list box includes its opened list, which is why it reaches over
    // the controls below.
    PlaceChild(cb_frame_skip, 15, 55, 126, 120);
    PlaceChild(st_3, 15, 85, 191, 21);
    PlaceChild(cb_scale, 15, 120, 191, 120);
    PlaceChild(ckb_use_2xsai, 15, 160, 186, 26);
    PlaceChild(st_2, 15, 200, 191, 21);
    PlaceChild(eb_delay, 15, 225, 126, 26);
    PlaceChild(pb_clear, 150, 225, 86, 26);
    return 1;
}

std::vector<HWND> CWndVideoSetting::TabOrder() const
{
    return {cb_frame_skip->hwnd, cb_scale->hwnd, ckb_use_2xsai->hwnd, eb_delay->hwnd, pb_clear->hwnd};
}

int CWndVideoSetting::OnCommand(WPARAM wparam, LPARAM lparam)
{
    // Changes only the text; the setting follows when Ok is chosen.
    if (pb_clear->IsCommandFrom(wparam))
        eb_delay->SetText(u"0");
    return CSettingDialog::OnCommand(wparam, lparam);
}

int CWndVideoSetting::Apply()
{
    g_config.frame_skip = cb_frame_skip->GetCurSel();
    g_config.scale = IndexToScale(cb_scale->GetCurSel());
    g_config.use_2xsai = ckb_use_2xsai->GetCheck();

    CTextBuffer delay;
    eb_delay->GetText(&delay);
    // atoi reads bytes, so the wide text has to be converted first. Empty text then gives 0, and
    // "12ms" gives 12.
    UnicodeToGbInPlace(&delay);
    g_config.delay_per_frame = std::atoi(delay.Text());
    return 1;
}

int CWndVideoSetting::DestroyControls()
{
    // Deletes this dialog's own controls before the base class deletes the menu and destroys the
    // window.
    DeleteMembers(st_1, cb_frame_skip, st_2, st_3, cb_scale, eb_delay, ckb_use_2xsai, pb_clear);
    return CSettingDialog::DestroyControls();
}
