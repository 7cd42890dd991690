// A handheld with only buttons: its controller works the menus, the dialogs and the file dialog while the
// game is paused, by where its buttons sit, as in play.
#include "app/wndkbsetup.h"
#include "platform/clock.h"
#include "tests/app/front_end_fixture.h"
#include "tests/support/virtual_controller.h"

#include <initializer_list>

namespace {

constexpr auto UP = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr auto DOWN = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr auto LEFT = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
constexpr auto RIGHT = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
constexpr auto CHOOSE = SDL_CONTROLLER_BUTTON_B; // the right face button, which is A in play
constexpr auto BACK = SDL_CONTROLLER_BUTTON_A;   // the lower one, B in play
constexpr auto MENU = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
constexpr auto HELP = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
constexpr auto OK = MENU;

class ControllerMenus : public FrontEnd {
protected:
    // Each press and each release is an event of its own.
    void push(std::initializer_list<SDL_GameControllerButton> buttons)
    {
        for (const SDL_GameControllerButton button : buttons) {
            then([this, button] { pad.set(button, true); });
            then([this, button] { pad.set(button, false); });
        }
    }

    void move_stick(SDL_GameControllerAxis axis, Sint16 value)
    {
        then([this, axis, value] { pad.set(axis, value); });
        then([this, axis] { pad.set(axis, 0); });
    }

    // SDL holds back the release of a guide button that was down for less than a quarter of a second.
    void press_guide()
    {
        then([this] { pad.set(SDL_CONTROLLER_BUTTON_GUIDE, true); });
        wait_a_while();
        then([this] { pad.set(SDL_CONTROLLER_BUTTON_GUIDE, false); });
    }

    void pause_with_guide()
    {
        press_guide();
        wait_until([this] { return !IsFullScreen() && shows(u"Menu"); });
    }

    void wait_a_while()
    {
        const auto since = std::make_shared<DWORD>();
        then([since] { *since = timeGetTime(); });
        wait_until([since] { return timeGetTime() - *since > 300; });
    }

    void expect_on_screen(const std::string& words)
    {
        wait_until([this, words] { return screen_text().find(words) != std::string::npos; });
    }

    VirtualController pad;
};

TEST_F(ControllerMenus, StartAGameSaveAndLoadItsStateAndChooseAnotherWithTheControllerAlone)
{
    ASSERT_TRUE(pad.is_plugged_in()) << SDL_GetError();
    push({MENU, CHOOSE});
    expect_on_screen("first.gba");
    push({CHOOSE});
    wait_for_game(0, 0);
    push({CHOOSE});
    wait_for_game(0, 1);

    // Menu > Save state > Save state 1, then a point more, and Menu > Load state > Load state 1.
    pause_with_guide();
    push({MENU, DOWN, DOWN, DOWN, RIGHT, CHOOSE});
    wait_for_game(0, 1);
    push({CHOOSE});
    wait_for_game(0, 2);
    pause_with_guide();
    push({MENU, DOWN, DOWN, RIGHT, CHOOSE});
    wait_for_game(0, 1);

    // The lower button backs out of the file dialog and the menus; a message box takes the right one.
    pause_with_guide();
    push({MENU, CHOOSE, BACK, HELP, BACK, HELP, CHOOSE});
    expect_on_screen("There is no README.md");
    push({CHOOSE});
    then([this] {
        EXPECT_FALSE(IsFullScreen());
        EXPECT_EQ(screen_text().find("There is no README.md"), std::string::npos);
    });

    // The stick moves as the d-pad does.
    push({MENU, CHOOSE});
    move_stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    push({CHOOSE});
    wait_for_game(0, 0);
    then(
        [] { EXPECT_TRUE(std::string(g_main_form.mem_rom_file_name->GetRawBuf()).ends_with("second.gba")); });
    run();
}

TEST_F(ControllerMenus, ButtonsPressedWhileTheGuideButtonIsHeldLeaveThePauseAlone)
{
    start_first_cartridge();
    then([this] { pad.set(SDL_CONTROLLER_BUTTON_GUIDE, true); });
    wait_until([] { return !IsFullScreen(); });
    push({CHOOSE, SDL_CONTROLLER_BUTTON_START});
    wait_a_while();
    then([this] { pad.set(SDL_CONTROLLER_BUTTON_GUIDE, false); });
    // Time for a game that was resumed after all to take the screen.
    wait_a_while();
    then([] { EXPECT_FALSE(IsFullScreen()); });
    press_guide();
    wait_until(IsFullScreen);
    run();
}

TEST_F(ControllerMenus, AButtonHeldFromThePauseIntoTheGameIsLetGoAsTheKeyItPressed)
{
    start_first_cartridge();
    pause_with_guide();
    // In the pause the right face button is Return, which is also Start's key.
    then([this] { pad.set(CHOOSE, true); });
    wait_a_while();
    press_guide();
    wait_for_game(KEY_START, 0);
    then([this] { pad.set(CHOOSE, false); });
    wait_for_game(0, 0);
    run();
}

TEST_F(ControllerMenus, EveryControlOfEveryDialogAndTheScreenDirectionWorkWithTheController)
{
    // "Clear" then has something to clear.
    g_config.delay_per_frame = 5;
    start_first_cartridge();
    pause_with_guide();

    // Setting > Keyboard setting: Up's key is captured from the d-pad's left; A gets auto-fire; the pad
    // is hidden and every key captured.
    push({MENU, DOWN, RIGHT, CHOOSE});
    expect_on_screen("0x57");
    push({RIGHT, CHOOSE, LEFT});
    expect_on_screen("0x25");
    push({LEFT, DOWN, DOWN, DOWN, DOWN, RIGHT, RIGHT, CHOOSE, RIGHT, CHOOSE, RIGHT, CHOOSE, OK});
    wait_until([] { return !g_main_form.wnd_kb_setup->hwnd; });

    // Setting > Display Setting: frame skip 2, double size, 2xSaI; the delay stepped up, cleared, and stepped
    // up from 0 to 2. The d-pad steps a number as it does a list's choice, and moves on from it sideways.
    push({MENU, DOWN, RIGHT, DOWN, CHOOSE});
    expect_on_screen("Frame skip");
    push({DOWN, DOWN, RIGHT, DOWN, RIGHT, CHOOSE, RIGHT, UP, UP, UP});
    expect_on_screen("8");
    push({RIGHT, CHOOSE, LEFT, UP, UP, OK});

    // Setting > Sound Setting, then Screen direction > Direction 3, which resumes the game.
    push({MENU, DOWN, RIGHT, DOWN, DOWN, CHOOSE});
    expect_on_screen("Sound Open");
    push({CHOOSE, OK});
    push({MENU, DOWN, DOWN, DOWN, DOWN, RIGHT, DOWN, DOWN, CHOOSE});
    wait_until(IsFullScreen);

    CGbaConfig expected;
    expected.vk_up = VK_LEFT;
    expected.auto_a = 1;
    expected.show_screen_pad = 0;
    expected.use_kb_hook = 1;
    expected.frame_skip = 2;
    expected.scale = SCALE_DOUBLE;
    expected.use_2xsai = 1;
    expected.delay_per_frame = 2;
    expected.sound_on = 1;
    expected.screen_dir = DIR_TURNED_RIGHT;
    then([this, expected] {
        EXPECT_FALSE(g_config.IsDifferent(&expected));
        CGbaConfig written;
        EXPECT_TRUE(written.LoadConfig(folder.file("kestrel.ini").c_str()));
        EXPECT_FALSE(written.IsDifferent(&expected));
    });
    run();
}

} // namespace
