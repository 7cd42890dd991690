// The main form's input: keys and taps become the console's buttons.
#include "app/mainform.h"

#include "app/full_screen.h"
#include "app/gbaconfig.h"
#include "app/life_cycle.h"
#include "app/screenpad.h"
#include "core/hardware.h"
#include "core/keypad.h"
#include "core/memory.h"
#include "lib/winmisc.h"

// Gathers keys, controller buttons and touches into the bit mask key_state and writes it,
// inverted, to the console's key register. A key event other than a command makes PollKeys read
// all mapped keys afresh, so it does not matter which key changed. A touch is remembered in
// touch_x and touch_y, because that poll would otherwise release the button under the finger.
// SetButton also notes whether A and B are held; ApplyAutoFire flips their bits through
// ToggleKeys, which leaves those notes alone.
int g_a_held;
int g_b_held;

namespace {

constexpr int QUICK_SLOT = 1;
// PollKeys repeats a touch only if touch_x is positive, so -1 stands for no finger.
constexpr int NO_TOUCH = -1;

// In the order in which they are polled. A game controller's buttons hold the console's that sit where they
// do: its right face button is A and its lower one B.
constexpr struct MappedKey {
    int CGbaConfig::*setting;
    u32 key;
    // A row that names one key leaves the second as 0, and IsHeld asks for that one too.
    int controller_keys[2];
} MAPPED_KEYS[] = {
    {&CGbaConfig::vk_a, KEY_A, {VK_GAMEPAD_B}},
    {&CGbaConfig::vk_b, KEY_B, {VK_GAMEPAD_A}},
    {&CGbaConfig::vk_l, KEY_L, {VK_GAMEPAD_LEFT_SHOULDER}},
    {&CGbaConfig::vk_r, KEY_R, {VK_GAMEPAD_RIGHT_SHOULDER}},
    {&CGbaConfig::vk_left, KEY_LEFT, {VK_GAMEPAD_DPAD_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_LEFT}},
    {&CGbaConfig::vk_right, KEY_RIGHT, {VK_GAMEPAD_DPAD_RIGHT, VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT}},
    {&CGbaConfig::vk_up, KEY_UP, {VK_GAMEPAD_DPAD_UP, VK_GAMEPAD_LEFT_THUMBSTICK_UP}},
    {&CGbaConfig::vk_down, KEY_DOWN, {VK_GAMEPAD_DPAD_DOWN, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN}},
    {&CGbaConfig::vk_select, KEY_SELECT, {VK_GAMEPAD_VIEW}},
    {&CGbaConfig::vk_start, KEY_START, {VK_GAMEPAD_MENU}},
};

bool IsHeld(const MappedKey& mapped)
{
    const auto& [setting, key, controller_keys] = mapped;
    // The setting is a pointer to a member, read from g_config at each call, so a newly assigned
    // key counts from the next poll.
    return IsKeyDown(g_config.*setting) || IsKeyDown(controller_keys[0]) || IsKeyDown(controller_keys[1]);
}

// Only the switch key's own press toggles the pause: another key pressed while it is held is that key.
bool IsSwitchKey(WPARAM key)
{
    return int(key) == g_config.vk_switch || key == VK_GAMEPAD_GUIDE;
}

// Where two buttons touch, the first has the edge.
constexpr struct {
    ScreenButton button;
    u32 key;
} PAD_KEYS[] = {
    {SCREEN_BTN_START, KEY_START}, {SCREEN_BTN_SELECT, KEY_SELECT}, {SCREEN_BTN_A, KEY_A},
    {SCREEN_BTN_B, KEY_B},         {SCREEN_BTN_L, KEY_L},           {SCREEN_BTN_R, KEY_R},
    {SCREEN_BTN_UP, KEY_UP},       {SCREEN_BTN_DOWN, KEY_DOWN},     {SCREEN_BTN_LEFT, KEY_LEFT},
    {SCREEN_BTN_RIGHT, KEY_RIGHT},
};

} // namespace

void CMainForm::WriteKeyInput() const
{
    // The register is active low: a pressed button reads as 0. A is bit 0 of the ten, so holding A
    // alone gives 0x3FE.
    io16(REG_KEYINPUT) = KEY_ALL & ~key_state;
}

int CMainForm::PressKeys(u32 keys)
{
    key_state |= keys;
    // Checked after the new keys have joined key_state, so that a combination is seen whole.
    // Releases make no such check.
    check_keypad_interrupt(key_state);
    WriteKeyInput();
    return 1;
}

int CMainForm::ReleaseKeys(u32 keys)
{
    key_state &= ~keys;
    WriteKeyInput();
    return 1;
}

int CMainForm::ToggleKeys(u32 keys)
{
    // With several keys in the mask, one that is down is enough to release them all.
    return key_state & keys ? ReleaseKeys(keys) : PressKeys(keys);
}

void CMainForm::SetButton(u32 key, bool down)
{
    if (key == KEY_A)
        g_a_held = down;
    else if (key == KEY_B)
        g_b_held = down;

    if (down)
        PressKeys(key);
    else
        ReleaseKeys(key);
}

int CMainForm::PollKeys()
{
    for (const MappedKey& mapped : MAPPED_KEYS)
        SetButton(mapped.key, IsHeld(mapped));
    // That has also released whatever a finger holds.
    if (touch_x > 0)
        TouchPad(touch_x, touch_y, 1);
    return 1;
}

void CMainForm::ReleaseLiftedButtons()
{
    // Forgotten first, so that a later poll cannot press the button again. The loop below releases
    // what no key holds and presses nothing.
    touch_x = touch_y = NO_TOUCH;
    for (const MappedKey& mapped : MAPPED_KEYS) {
        if (!IsHeld(mapped))
            SetButton(mapped.key, false);
    }
    WriteKeyInput();
}

int CMainForm::OnKeyDown(WPARAM key, LPARAM)
{
    if (IsSwitchKey(key)) {
        if (IsFullScreen())
            PauseEmulation();
        else
            Resume();
    } else if (int(key) == g_config.vk_save1) {
        SaveState(QUICK_SLOT);
    } else if (int(key) == g_config.vk_load1) {
        LoadState(QUICK_SLOT);
    } else {
        PollKeys();
    }
    return 1;
}

int CMainForm::OnKeyUp(WPARAM, LPARAM)
{
    return PollKeys();
}

int CMainForm::OnLButtonDown(WPARAM, LPARAM point)
{
    if (!is_rom_loaded)
        return 0;
    // Outside full screen a tap just brings back a running game. It is not recorded as a touch, so
    // it presses no button.
    if (!IsFullScreen()) {
        if (guest == Guest::Running && EnterFullScreen())
            StopMessageLoop();
        return 1;
    }

    int x = LOWORD(point);
    int y = HIWORD(point);
    ScreenToSurface(&x, &y);
    touch_x = x;
    touch_y = y;
    return TouchPad(x, y, 1);
}

int CMainForm::OnLButtonUp(WPARAM, LPARAM)
{
    // Uses the remembered point, not where the finger was lifted, so that the button released is
    // the one that was pressed.
    TouchPad(touch_x, touch_y, 0);
    touch_x = touch_y = NO_TOUCH;
    return 1;
}

int CMainForm::TouchPad(int x, int y, int down)
{
    if (g_screen_pad.HitTest(x, y, SCREEN_BTN_PAUSE)) {
        // Kept as the held touch, it would pause again at the next poll.
        touch_x = touch_y = NO_TOUCH;
        return down ? PauseEmulation() : 1;
    }
    for (const auto& [button, key] : PAD_KEYS) {
        if (g_screen_pad.HitTest(x, y, button)) {
            SetButton(key, down);
            // One touch works one button, so the order of PAD_KEYS settles an overlap.
            break;
        }
    }
    return 1;
}

// Multiplies before dividing, as the integer quotient alone would often be 0: on a screen 1920
// wide with a surface of 480, x = 960 becomes 960 * 480 / 1920 = 240.
int CMainForm::ScreenToSurface(int* x, int* y)
{
    REQUIRE(x && y);
    const int surface_width = g_direct_draw.GetWidth();
    const int surface_height = g_direct_draw.GetHeight();
    int screen_width, screen_height;
    GetScreenSize(&screen_width, &screen_height);
    // Avoids a division by zero; the point then stays in screen coordinates.
    if (surface_width <= 0 || surface_height <= 0 || screen_width <= 0 || screen_height <= 0)
        return 0;
    *x = *x * surface_width / screen_width;
    *y = *y * surface_height / screen_height;
    return 1;
}

int ApplyAutoFire()
{
    // Successive calls release and press A in turn for as long as g_a_held is set.
    if (g_config.auto_a && g_a_held)
        g_main_form.ToggleKeys(KEY_A);
    if (g_config.auto_b && g_b_held)
        g_main_form.ToggleKeys(KEY_B);
    return 1;
}
