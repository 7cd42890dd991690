// Thin classes over the platform's child controls.
#pragma once

#include "lib/diag.h"
#include "lib/wnd.h"
#include "platform/controls.h"

class CMem;

class CComnCtl : public CWnd {
public:
    CComnCtl() { Init(); }
    ~CComnCtl() override { Destroy(); }

    int Init() { return Clear(); }
    int PrepareCreate();
};

class CButton : public CComnCtl {
public:
    static constexpr char TYPE_NAME[] = "CButton";

    virtual int Create() { return CreateChild(u"BUTTON"); }
};

class CStatic : public CComnCtl {
public:
    static constexpr char TYPE_NAME[] = "CStatic";

    virtual int Create() { return CreateChild(u"STATIC"); }
};

class CCheckBox : public CComnCtl {
public:
    static constexpr char TYPE_NAME[] = "CCheckBox";

    virtual int Create();
    int SetCheck(int flag);
    int GetCheck() const;
};

class CCombBox : public CComnCtl {
public:
    static constexpr char TYPE_NAME[] = "CCombBox";

    int PrepareCreate();
    virtual int Create() { return CreateChild(u"COMBOBOX"); }
    // Returns the new item's index.
    int AddString(const WCHAR* text);
    // -1 when nothing is selected.
    int GetCurSel() const;
    int SetCurSel(int index);
};

class CEditBox : public CComnCtl {
public:
    static constexpr char TYPE_NAME[] = "CEditBox";

    int Create() { return CreateChild(u"EDIT"); }
    using CWnd::GetText;
    // As terminated UTF-16, cut to what `mem` can hold.
    int GetText(CMem* mem) const;
};

// A control of `form`, with its window made and in the system font; null when that fails. The form releases
// it with DeleteTraced.
template <class Control>
Control* NewControl(const CWnd& form, const WCHAR* label = nullptr, DWORD added_style = 0,
                    SourcePlace place = SourcePlace::current())
{
    Control* control = NewTraced<Control>(Control::TYPE_NAME, place);
    if (control && control->PrepareCreate()) {
        control->SetParentHwnd(form.hwnd);
        control->SetText(label);
        control->AddStyle(added_style);
        if (control->Create()) {
            control->SetStockFont(SYSTEM_FONT);
            return control;
        }
    }
    DeleteTraced(control, place);
    return nullptr;
}
