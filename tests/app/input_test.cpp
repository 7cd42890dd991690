#include "core/backup.h"
#include "core/memory.h"
#include "tests/app/front_end_fixture.h"

namespace {

using Input = FrontEnd;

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
    tap('A');
    press('W');
    wait_for_game(KEY_LEFT | KEY_UP, 0);
    run();
}

TEST_F(Input, APressRaisesTheKeypadInterrupt)
{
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
    wait_until([] { return backup_buffer[0] >= 3 && backup_buffer[0] != BACKUP_ERASED; });
    then([] { EXPECT_FALSE(io16(REG_KEYINPUT) & KEY_B); });
    release('O');
    then([] {
        g_config.auto_b = 1;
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
        wait_for_frames(1);
        then([] { EXPECT_EQ(io16(REG_KEYINPUT), KEY_ALL); });
    }
    run();
}

} // namespace
