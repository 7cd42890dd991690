// The "Keyboard setting" dialog: the key of each function, auto-fire, the screen pad and the keyboard hook.
// It edits a copy of the settings.
#pragma once

#include "app/gbaconfig.h"
#include "app/setting_dialog.h"

class CWndKbSetup final : public CSettingDialog {
public:
    ~CWndKbSetup() override { DestroyControls(); }

    int DestroyControls() override;
    int PreTranslate(const MSG* msg) override;
    int Apply() override;
    int OnCreate(WPARAM, LPARAM) override;
    int OnSize(WPARAM, LPARAM) override;
    int OnCommand(WPARAM wparam, LPARAM lparam) override;

    // Shows the key of a list entry or, for a negative index, waits for a new key for the selected one.
    int SelectKey(int index);
    // Null for an index outside the list.
    int* KeySlot(int index);

    CCombBox* cb_select_key = nullptr;
    CStatic* st_1 = nullptr;
    CStatic* st_2 = nullptr;
    CStatic* st_cur_value = nullptr;
    CButton* pb_reset = nullptr;
    CCheckBox* ckb_auto = nullptr;
    CCheckBox* ckb_show_screenkb = nullptr;
    CCheckBox* ckb_use_all_key = nullptr;
    CGbaConfig* tmp_config = nullptr;
    int capturing = 0;

protected:
    std::vector<HWND> TabOrder() const override;

private:
    int* AutoFireSlot(int index);
    int StartCapture();
    void HookIfAsked();
};

// Installs the keyboard hook whatever the settings say.
int HookForCapture();
