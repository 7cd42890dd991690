/*
 * Sets the styles of the child controls and exchanges their state through window messages, handing
 * back the replies as they come.
 */
#include "lib/comnctls.h"

#include "lib/mem.h"

int CComnCtl::PrepareCreate()
{
    return CWnd::PrepareCreate() && SetStyle(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

int CCheckBox::Create()
{
    // The window class is a push button's too; the style makes it a box that toggles itself when
    // clicked.
    return AddStyle(BS_AUTOCHECKBOX) && CreateChild(u"BUTTON");
}

int CCheckBox::SetCheck(int flag)
{
    return SendMessageW(hwnd, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CCheckBox::GetCheck() const
{
    return SendMessageW(hwnd, BM_GETCHECK, 0, 0);
}

int CCombBox::PrepareCreate()
{
    return CComnCtl::PrepareCreate() && AddStyle(WS_BORDER | WS_VSCROLL | CBS_DROPDOWN);
}

int CCombBox::AddString(const WCHAR* text)
{
    return SendMessageW(hwnd, CB_ADDSTRING, 0, LPARAM(text));
}

int CCombBox::GetCurSel() const
{
    return SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
}

int CCombBox::SetCurSel(int index)
{
    // An index of -1 clears the selection, and the reply is then -1 as well.
    return SendMessageW(hwnd, CB_SETCURSEL, index, 0);
}

int CEditBox::GetText(CMem* mem) const
{
    REQUIRE(mem);
    const int units = GetText(mem->GetRawBufW(), mem->GetMaxSizeW());
    mem->EndTextW(units);
    return 1;
}
