// The "Display Setting" dialog: frame skip, scale mode, the filter and the delay per frame.
#pragma once

#include "app/setting_dialog.h"

class CWndVideoSetting final : public CSettingDialog {
public:
    ~CWndVideoSetting() override { DestroyControls(); }

    int DestroyControls() override;
    int Apply() override;
    int OnCreate(WPARAM, LPARAM) override;
    int OnSize(WPARAM, LPARAM) override;
    int OnCommand(WPARAM wparam, LPARAM lparam) override;

    // Between the setting `scale` and the entries of its list. Anything unknown is "No scale".
    static int ScaleToIndex(int scale);
    static int IndexToScale(int index);

    CStatic* st_1 = nullptr;
    CCombBox* cb_frame_skip = nullptr;
    CStatic* st_2 = nullptr;
    CStatic* st_3 = nullptr;
    CCombBox* cb_scale = nullptr;
    CEditBox* eb_delay = nullptr;
    CCheckBox* ckb_use_2xsai = nullptr;
    CButton* pb_clear = nullptr;

protected:
    std::vector<HWND> TabOrder() const override;

private:
    void ShowSettings();
};
