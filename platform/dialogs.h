// The file dialog and the message box. Each takes all input until it is answered, over the display surface
// too. No message is dispatched meanwhile: what is posted waits in the queue.
#pragma once

#include "platform/types.h"

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    const WCHAR* lpstrFilter; // pairs of description and pattern ("*.gba"), ended by an empty text
    DWORD nFilterIndex;       // the pair to use, from 1
    WCHAR* lpstrFile;         // receives the full path; untouched on a cancel
    DWORD nMaxFile;
    DWORD reserved[13];
};

BOOL GetOpenFileNameW(OPENFILENAMEW* request);

constexpr UINT MB_OK = 0x000;
constexpr UINT MB_YESNO = 0x004;
constexpr UINT MB_DEFBUTTON2 = 0x100; // the focus starts on "No"

constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The text is wrapped, and '\n' starts a new line. Escape, or a request to close the program, gives the
// last button's answer: IDOK or IDNO.
int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);

// Rings the bell of the terminal that the program was started from.
BOOL MessageBeep(UINT type);
