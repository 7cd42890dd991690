// The styles, messages and notifications of the system window classes: "BUTTON", "STATIC", "EDIT" and
// "COMBOBOX". A notification is a WM_COMMAND sent to the control's parent.
#pragma once

#include "platform/types.h"

constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_TYPEMASK = 0xF;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;

// Every edit control has one line, and scrolls it.
constexpr DWORD ES_MULTILINE = 0x04;
constexpr DWORD ES_AUTOHSCROLL = 0x80;

// Every combo box is a drop-down list. It keeps the height of its closed field, whatever it is given.
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;

constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E; // an index outside the list clears the selection
constexpr LRESULT CB_ERR = -1;
constexpr WORD CBN_SELCHANGE = 1;

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x002;
constexpr DWORD ICC_UPDOWN_CLASS = 0x010;
constexpr DWORD ICC_DATE_CLASSES = 0x100;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// The four classes above always exist, and the program makes no window of any other: this checks its record
// and has nothing to register.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes);
