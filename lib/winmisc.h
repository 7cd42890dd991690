// The front end's way to the shell and the keyboard: the file dialog, the menu bar, the screen size, the
// program's folder, the state of a key and the low-level keyboard hook.
#pragma once

#include "platform/keyboard.h"
#include "platform/types.h"

class CFileBase;
class CMem;
class CMenu;

// Puts the chosen path into `file` as terminated UTF-16; a cancel gives the empty text and 0. `filter` is
// pairs of description and pattern, ended by an empty text.
int OpenFileDialog(HWND owner, CFileBase* file, const WCHAR* filter);

// As terminated UTF-16, without a last separator. `mem` is left empty when the folder cannot be told.
int GetExeDir(CMem* mem);

int GetScreenSize(int* width, int* height);

// Shows `menu` as the window's menu bar, and fits the window between the caption and the bar.
int CreateMenuBar(HWND hwnd, const CMenu* menu);

int IsKeyDown(int vk);

// Call UnhookKeyboard before hooking again, also after a failure. It is harmless when there is no hook.
int HookKeyboard(HINSTANCE instance, HOOKPROC proc);
int UnhookKeyboard();
