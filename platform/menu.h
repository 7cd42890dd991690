// Menus: lists of commands, separators and sub-menus. SHCreateMenuBar puts one on the screen.
#pragma once

#include "platform/types.h"

constexpr UINT MF_STRING = 0x000;
constexpr UINT MF_POPUP = 0x010;
constexpr UINT MF_SEPARATOR = 0x800;

HMENU CreateMenu();
HMENU CreatePopupMenu();

// `item` is the 16-bit command id or, with MF_POPUP, the sub-menu's handle.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, const WCHAR* text);

// Its sub-menus go with it.
BOOL DestroyMenu(HMENU menu);
