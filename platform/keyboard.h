// Virtual-key codes, the state of the keys, and the low-level keyboard hook.
//
// The state keeps step with the messages: while a key message is handled it is as it was just after that
// event. A held key repeats only in menus, lists and edit controls. While the display surface is in use, a
// release waits until the press has been there for a whole frame, and the key's next press for another.
#pragma once

#include "platform/types.h"

// The codes of the letters and digits are their capitals in ASCII.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60; // to 9
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70; // to F12
constexpr int VK_F2 = 0x71;
constexpr int VK_SEMICOLON = 0xBA;
constexpr int VK_EQUAL = 0xBB;
constexpr int VK_COMMA = 0xBC;
constexpr int VK_HYPHEN = 0xBD;
constexpr int VK_PERIOD = 0xBE;
constexpr int VK_SLASH = 0xBF;
constexpr int VK_BACKQUOTE = 0xC0;
constexpr int VK_LBRACKET = 0xDB;
constexpr int VK_BACKSLASH = 0xDC;
constexpr int VK_RBRACKET = 0xDD;
constexpr int VK_APOSTROPHE = 0xDE;

// A game controller's buttons, named for where they sit on the pad: A is the lower face button, B the right
// one. The stick's four directions are keys of their own.
constexpr int VK_GAMEPAD_A = 0xC3;
constexpr int VK_GAMEPAD_B = 0xC4;
constexpr int VK_GAMEPAD_RIGHT_SHOULDER = 0xC7;
constexpr int VK_GAMEPAD_LEFT_SHOULDER = 0xC8;
constexpr int VK_GAMEPAD_DPAD_UP = 0xCB;
constexpr int VK_GAMEPAD_DPAD_DOWN = 0xCC;
constexpr int VK_GAMEPAD_DPAD_LEFT = 0xCD;
constexpr int VK_GAMEPAD_DPAD_RIGHT = 0xCE;
constexpr int VK_GAMEPAD_MENU = 0xCF; // Start
constexpr int VK_GAMEPAD_VIEW = 0xD0; // Back
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_UP = 0xD3;
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_DOWN = 0xD4;
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT = 0xD5;
constexpr int VK_GAMEPAD_LEFT_THUMBSTICK_LEFT = 0xD6;
// The middle button, which Windows has no code for. This one is unassigned there.
constexpr int VK_GAMEPAD_GUIDE = 0xE8;

// Negative (the top bit is set) while the key is down. Any number may be asked for.
short GetAsyncKeyState(int key);

using HHOOK = struct HookHandle*;

// Called with HC_ACTION, WM_KEYDOWN or WM_KEYUP, and a KBDLLHOOKSTRUCT. A non-zero result swallows the event.
using HOOKPROC = LRESULT (*)(int code, WPARAM message, LPARAM key_record);

constexpr int WH_KEYBOARD_LL = 20;
constexpr int HC_ACTION = 0;

struct KBDLLHOOKSTRUCT {
    DWORD vkCode;
};

// There is one hook at a time. It sees every key that no open menu or dialog takes, the soft keys included.
HHOOK SetWindowsHookExW(int kind, HOOKPROC procedure, HINSTANCE instance, DWORD thread);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM message, LPARAM key_record);
BOOL UnhookWindowsHookEx(HHOOK hook);
