/*
 * Keeps the table of keys held down and the single keyboard hook, and turns key codes into
 * characters. The characters depend on the modifiers in that table, so set_key_down must record a
 * press of Shift before typed_character is asked about the next key.
 */
#include "platform/keyboard.h"

#include "platform/message.h"
#include "platform/ui/key_state.h"

#include <bitset>
#include <climits>
#include <string_view>

namespace {

constexpr int KEY_COUNT = 256;

struct KeyCap {
    int key;
    WCHAR plain, shifted;
};

// Indexed by the digit: Shift and 2 gives entry 2, '@'.
constexpr std::u16string_view SHIFTED_DIGITS = u")!@#$%^&*(";
constexpr KeyCap SYMBOL_KEYS[] = {
    {VK_SPACE, ' ', ' '},       {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},
    {VK_DECIMAL, '.', '.'},     {VK_DIVIDE, '/', '/'},     {VK_SEMICOLON, ';', ':'}, {VK_EQUAL, '=', '+'},
    {VK_COMMA, ',', '<'},       {VK_HYPHEN, '-', '_'},     {VK_PERIOD, '.', '>'},    {VK_SLASH, '/', '?'},
    {VK_BACKQUOTE, '`', '~'},   {VK_BACKSLASH, '\\', '|'}, {VK_LBRACKET, '[', '{'},  {VK_RBRACKET, ']', '}'},
    {VK_APOSTROPHE, '\'', '"'},
};

std::bitset<KEY_COUNT> keys_down;

HOOKPROC hook_procedure;
// Counts the hooks installed and serves as the latest one's handle. It is raised before use, so
// the first handle is 1 and not null.
UINT_PTR hook_serial;

// Guards the bitset, whose operator[] does not check its index.
bool is_key(int key)
{
    return key > 0 && key < KEY_COUNT;
}

} // namespace

void set_key_down(int key, bool down)
{
    if (is_key(key))
        keys_down[key] = down;
}

WCHAR typed_character(int key)
{
    const bool shift = keys_down[VK_SHIFT];
    // With Ctrl or Alt held a key is a command and types nothing.
    if (keys_down[VK_CONTROL] || keys_down[VK_MENU])
        return 0;
    if (key >= 'A' && key <= 'Z')
        return WCHAR(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9')
        return shift ? SHIFTED_DIGITS[key - '0'] : WCHAR(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return WCHAR(key - VK_NUMPAD0 + '0');
    for (const KeyCap& cap : SYMBOL_KEYS) {
        if (cap.key == key)
            return shift ? cap.shifted : cap.plain;
    }
    return 0;
}

bool hook_is_installed()
{
    return hook_procedure;
}

bool hook_swallows(int key, bool down)
{
    // The record lives on the stack, so a hook must not keep its address.
    KBDLLHOOKSTRUCT record = {DWORD(key)};
    return hook_procedure && hook_procedure(HC_ACTION, down ? WM_KEYDOWN : WM_KEYUP, LPARAM(&record));
}

void reset_keyboard()
{
    // The serial is left as it is, so a handle from before the reset cannot remove a later hook.
    keys_down.reset();
    hook_procedure = nullptr;
}

short GetAsyncKeyState(int key)
{
    return is_key(key) && keys_down[key] ? SHRT_MIN : 0;
}

HHOOK SetWindowsHookExW(int kind, HOOKPROC procedure, HINSTANCE, DWORD)
{
    if (kind != WH_KEYBOARD_LL || !procedure)
        return nullptr;
    // A second hook replaces the first, whose handle then no longer removes anything.
    hook_procedure = procedure;
    return HHOOK(++hook_serial);
}

// The one hook is the last in its chain.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM)
{
    return 0;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    if (!hook_procedure || hook != HHOOK(hook_serial))
        return false;
    hook_procedure = nullptr;
    return true;
}
