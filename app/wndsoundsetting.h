// The "Sound Setting" dialog.
#pragma once

#include "app/setting_dialog.h"

// Adds one check box to the shared settings window; the destructor calls DestroyControls itself,
// because the base destructor cannot reach this override.
class CWndSoundSetting final : public CSettingDialog {
public:
    ~CWndSoundSetting() override { DestroyControls(); }

    int DestroyControls() override;
    int Apply() override;
    int OnCreate(WPARAM, LPARAM) override;
    int OnSize(WPARAM, LPARAM) override;

    CCheckBox* ckb_sound_open = nullptr;

protected:
    std::vector<HWND> TabOrder() const override;
};
