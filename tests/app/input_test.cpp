/*
 * Drives the whole front end with scripted keys, touches and controller events, and checks which
 * console buttons a running game sees. Calls such as press, touch, wait_for_game and then line up
 * steps, and run() plays them at the end of a test, so configuration set directly in a test body
 * is in place before the cartridge starts. The game is a probe that shows the held buttons and
 * counts presses of A, the count also being readable in backup_buffer[0]. Whatever a step captures
 * by reference has to live until run() returns.
 */
#include "core/backup.h"
#include "core/memory.h"
#include "platform/clock.h"
#include "tests/app/front_end_fixture.h"
#include "tests/support/virtual_controller.h"

namespace {

using Input = FrontEnd;

// One row ties a keyboard key and a button of the on-screen pad to the console button that both
// must produce.
constexpr struct {
    int key;
    ScreenButton button;
    u32 console_key;
} BUTTONS[] = {
    {'W', SCREEN_BTN_UP, KEY_UP},
    {'S', SCREEN_BTN_DOWN, KEY_DOWN},
    {'A', SCREEN_BTN_LEFT, KEY_LEFT},
    {'D', SCREEN_BTN_RIGHT, KEY_RIGHT},
    {VK_BACK, SCREEN_BTN_SELECT, KEY_SELECT},
    {VK_RETURN, SCREEN_BTN_START, KEY_START},
    {'I', SCREEN_BTN_B, KEY_B},
    {'O', SCREEN_BTN_A, KEY_A},
    {'K', SCREEN_BTN_L, KEY_L},
    {'L', SCREEN_BTN_R, KEY_R},
};

TEST_F(Input, EveryKeyAndPadButtonReachesTheGame)
{
    start_first_cartridge();
    u32 score = 0;
    for (const auto& [key, button, console_key] : BUTTONS) {
        press(key);
        // The comparison adds 1 for the A row and 0 for the others. The sum is taken while the
        // script is being lined up, so this step keeps the score of its own moment: in the A row
        // the key brings it to 1 and the touch below to 2.
        wait_for_game(console_key, score += console_key == KEY_A);
        release(key);
        wait_for_game(0, score);
        touch(button);
        wait_for_game(console_key, score += console_key == KEY_A);
        lift();
        wait_for_game(0, score);
    }
    run();
}

TEST_F(Input, TapsThatArriveTogetherAreSeenOneByOne)
{
    start_first_cartridge();
    tap({'O', 'O', 'O'});
    wait_for_frames(2);
    for (int touches = 0; touches < 2; ++touches) {
        touch(SCREEN_BTN_A);
        lift();
    }
    wait_for_frames(2);
    // Three taps of the key and two touches make five presses. Had any two been merged because no
    // frame passed between them, the count would be lower.
    then([] { EXPECT_EQ(backup_buffer[0], 5); });
    run();
}

TEST_F(Input, KeysReachTheGameThroughTheHook)
{
    g_config.use_kb_hook = 1;
    start_first_cartridge();
    press('W');
    wait_for_game(KEY_UP, 0);
    release('W');
    wait_for_game(0, 0);
    pause();
    run();
}

TEST_F(Input, AKeyDoesNotReleaseWhatAFingerHolds)
{
    start_first_cartridge();
    touch(SCREEN_BTN_LEFT);
    // This key stands for the same console button as the touch. If its release cleared the button
    // outright, the probe would show KEY_UP alone below.
    tap('A');
    press('W');
    wait_for_game(KEY_LEFT | KEY_UP, 0);
    run();
}

TEST_F(Input, APressRaisesTheKeypadInterrupt)
{
    // Bit 14 of KEYCNT enables the keypad interrupt and the low bits select the buttons. Only B is
    // selected, so the tap of Up must leave the flag in IF clear.
    constexpr u16 INTERRUPT_ON_B = 0x4000 | KEY_B;
    start_first_cartridge();
    then([] { io16(REG_KEYCNT) = INTERRUPT_ON_B; });
    tap('W');
    then([] { EXPECT_FALSE(io16(REG_IF) & IRQ_KEYPAD); });
    press('I');
    then([] { EXPECT_TRUE(io16(REG_IF) & IRQ_KEYPAD); });
    run();
}

TEST_F(Input, AutoFireAlternatesAHeldButtonFromFrameToFrame)
{
    g_config.auto_a = 1;
    start_first_cartridge();
    press('I');
    press('O');
    // The count can grow past 1 only if the held A is let go and pressed again. The second
    // condition keeps an erased byte from being taken for a large count.
    wait_until([] { return backup_buffer[0] >= 3 && backup_buffer[0] != BACKUP_ERASED; });
    // A clear bit in KEYINPUT means a held button. B has no auto-fire yet, so it must be down in
    // whichever frame this step runs.
    then([] { EXPECT_FALSE(io16(REG_KEYINPUT) & KEY_B); });
    release('O');
    then([] {
        g_config.auto_b = 1;
        // B is down when the loop starts, so the first call lifts it and the next puts it back:
        // up, down, up, down. Calling ApplyAutoFire directly makes the order independent of the
        // frame in which the step runs.
        for (const u32 keys : {0u, KEY_B, 0u, KEY_B}) {
            ApplyAutoFire();
            EXPECT_EQ(io16(REG_KEYINPUT), KEY_ALL & ~keys);
        }
    });
    release('I');
    wait_for_frames(3);
    then([] { EXPECT_EQ(io16(REG_KEYINPUT), KEY_ALL); });
    run();
}

TEST_F(Input, ThePauseButtonIsNotKeptAsTheHeldTouch)
{
    start_first_cartridge();
    touch(SCREEN_BTN_PAUSE);
    wait_until([] { return !IsFullScreen(); });
    // The finger leaves while the game is already paused. A touch still remembered from before
    // would show up beside KEY_UP after resuming.
    lift();
    resume();
    press('W');
    wait_for_game(KEY_UP, 0);
    run();
}

TEST_F(Input, NothingStaysPressedThatWasReleasedInADialog)
{
    g_config.auto_b = 1;
    start_first_cartridge();
    press('W');
    press('I');
    touch(SCREEN_BTN_LEFT);
    pause();
    choose(g_main_form.mitem_sound_setting);
    release('W');
    release('I');
    lift();
    // Nor does the Return that chooses "Resume" press Start.
    tap({VK_F2, VK_F1, VK_UP, VK_UP});
    press(VK_RETURN);
    wait_until(IsFullScreen);
    for (int frame = 0; frame < 4; ++frame) {
        // With auto-fire on, a B that was still held would show in every second frame only, so a
        // single look could miss it. Four frames in a row cover both phases twice.
        wait_for_frames(1);
        then([] { EXPECT_EQ(io16(REG_KEYINPUT), KEY_ALL); });
    }
    run();
}

// Where each button sits on the pad, whatever it is labelled.
constexpr struct {
    SDL_GameControllerButton button;
    u32 console_key;
} CONTROLLER_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_B, KEY_A}, // the right face button
    {SDL_CONTROLLER_BUTTON_A, KEY_B}, // the lower one
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_L},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KEY_R},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, KEY_START},
    {SDL_CONTROLLER_BUTTON_BACK, KEY_SELECT},
};

// Each stick direction is pushed to the end of its signed 16-bit range. Negative values are left
// and up.
constexpr struct {
    SDL_GameControllerAxis axis;
    Sint16 value;
    u32 console_key;
} STICK_DIRECTIONS[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -32768, KEY_LEFT},
    {SDL_CONTROLLER_AXIS_LEFTX, 32767, KEY_RIGHT},
    {SDL_CONTROLLER_AXIS_LEFTY, -32768, KEY_UP},
    {SDL_CONTROLLER_AXIS_LEFTY, 32767, KEY_DOWN},
};

TEST_F(Input, AGameControllerHoldsTheButtonsWhereTheySitAndItsGuidePausesAndResumes)
{
    VirtualController pad;
    ASSERT_TRUE(pad.is_plugged_in()) << SDL_GetError();
    start_first_cartridge();
    u32 score = 0;
    for (const auto& [button, console_key] : CONTROLLER_BUTTONS) {
        then([&pad, button] { pad.set(button, true); });
        wait_for_game(console_key, score += console_key == KEY_A);
        then([&pad, button] { pad.set(button, false); });
        wait_for_game(0, score);
    }
    for (const auto& [axis, value, console_key] : STICK_DIRECTIONS) {
        then([&pad, axis, value] { pad.set(axis, value); });
        wait_for_game(console_key, score);
        // Not yet let go within a quarter of the way.
        then([&pad, axis, value] { pad.set(axis, value / 3); });
        // The probe shows this button already, so the wait below would succeed at once on the old
        // state. Three frames let the weaker push arrive first: a third is about 10922, still
        // beyond a quarter, 8192.
        wait_for_frames(3);
        wait_for_game(console_key, score);
        then([&pad, axis] { pad.set(axis, 0); });
        wait_for_game(0, score);
    }

    // SDL holds back the release of a guide button that was down for less than a quarter of a second.
    DWORD pressed_at = 0;
    // The first press of the guide button has to pause and show the menu, the second has to return
    // to full screen.
    for (bool paused : {true, false}) {
        then([&pad, &pressed_at] {
            pad.set(SDL_CONTROLLER_BUTTON_GUIDE, true);
            pressed_at = timeGetTime();
        });
        wait_until([&pressed_at] { return timeGetTime() - pressed_at > 300; });
        then([&pad] { pad.set(SDL_CONTROLLER_BUTTON_GUIDE, false); });
        // The loop variable is captured by value, because it no longer exists when run() plays
        // this step.
        wait_until([this, paused] { return IsFullScreen() != paused && shows(u"Menu") == paused; });
    }
    wait_for_game(0, score);
    run();
}

TEST_F(Input, AControllerIsLetGoWhenPulledOutAndAutoFireWorksOnItsButtons)
{
    g_config.auto_a = 1;
    auto pad = std::make_unique<VirtualController>();
    start_first_cartridge();
    then([&pad] { pad->set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true); });
    wait_for_game(KEY_R, 0);
    // Destroying the controller while its button is down is the unplugging. No release is ever
    // sent, yet the game must see the button go up.
    then([&pad] { pad.reset(); });
    wait_for_game(0, 0);

    then([&pad] { pad = std::make_unique<VirtualController>(); });
    wait_for_frames(3);
    then([&pad] { pad->set(SDL_CONTROLLER_BUTTON_B, true); });
    // Every other frame is a new press of A, which the probe counts.
    wait_until([] { return backup_buffer[0] >= 3 && backup_buffer[0] != BACKUP_ERASED; });
    then([&pad] { pad->set(SDL_CONTROLLER_BUTTON_B, false); });
    run();
}

} // namespace
