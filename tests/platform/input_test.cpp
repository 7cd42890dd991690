/*
 * Plays scripted keys, touches, signals and close requests, and checks which messages reach the
 * program and what GetAsyncKeyState says meanwhile. Input is queued first and takes effect when
 * messages are pumped, through pump, received, pump_once or a modal call such as MessageBoxW.
 * Steps queued with then run at their place in the script, which lets a test look at a state that
 * is gone by the time the pumping ends.
 */
#include "platform/dialogs.h"
#include "tests/platform/form_fixture.h"

#include <algorithm>
#include <csignal>

namespace {

class Input : public FormFixture {
protected:
    static void pump_once()
    {
        // Handles what is waiting and returns without blocking, like one turn of a game's loop.
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);
    }

    void add_menu()
    {
        const HMENU bar = CreateMenu(), menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 7, u"Item");
        AppendMenuW(bar, MF_POPUP, UINT_PTR(menu), u"Menu");
        add_menu_bar(form, bar);
    }
};

TEST_F(Input, TheKeyStateKeepsStepWithTheMessages)
{
    std::string states;
    on_message = [&](const MSG&) {
        // Runs inside the window procedure, so it samples the keys as they stand while that
        // message is handled.
        states += {GetAsyncKeyState('A') < 0 ? 'A' : '-', GetAsyncKeyState('B') < 0 ? 'B' : '-', ' '};
    };
    press('A');
    tap('B');
    release('A');
    pump();
    // The six entries are A down and its character, B down and its character, B up and A up. B's
    // release already reads as up while A is still held.
    EXPECT_EQ(states, "A- A- AB AB A- -- "); // each press is followed by its character
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    // The low byte of 0x10041 is the code of 'A', but a code out of range must not be cut down to
    // a key.
    EXPECT_EQ(GetAsyncKeyState(0x10041), 0);
}

TEST_F(Input, AHeldKeyIsAnnouncedOnce)
{
    for (int key : {VK_SPACE, int('B')}) {
        press(key);
        inject({.kind = InputEvent::KeyRepeat, .key = key});
    }
    EXPECT_EQ(received(WM_KEYDOWN), (Params{VK_SPACE, 'B'}));
}

TEST_F(Input, AnInstantTapLastsAWholeFrameOfTheGame)
{
    take_screen();
    for (UINT release_message : {WM_KEYUP, WM_LBUTTONUP}) {
        release_message == WM_KEYUP ? tap('O') : click(POINT{100, 100});
        // The log is not emptied between the two rounds, but each round counts a different
        // message.
        const auto released = [&] { return std::ranges::count(log, release_message, &MSG::message) > 0; };
        for (int frame = 0; frame < 2; frame++) {
            pump_once();
            // Down and up are queued together, yet the release must stay back until two frames
            // have been shown, so that a game that polls once a frame sees the press.
            EXPECT_FALSE(released());
            show_frame(0);
        }
        pump_once();
        EXPECT_TRUE(released());
    }
}

TEST_F(Input, AReleaseIsNotHeldBackForeverWhenNoFramesCome)
{
    take_screen();
    tap('O');
    // No frame is ever shown here, so the release has to come without one.
    then([] { EXPECT_EQ(GetAsyncKeyState('O'), 0); });
    EXPECT_EQ(received(WM_KEYUP), Params{'O'});
}

TEST_F(Input, AMenuKeepsItsKeysFromTheProgramButLeavesNoneStuck)
{
    add_menu();
    press('D');
    tap(VK_F1);
    release('D');
    press(VK_RETURN);
    // Return is still held at this point of the script, but its press went to the menu, so the
    // program must not see it as down.
    then([] { EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0); });
    release(VK_RETURN);
    // D went down before the menu opened, so its release is still passed on while the menu is
    // open. F1 and Return leave no message at all.
    EXPECT_EQ(received(WM_KEYDOWN), Params{'D'});
    EXPECT_EQ(received(WM_KEYUP), Params{'D'});
}

TEST_F(Input, TheHookSwallowsKeysUntilItIsRemoved)
{
    add_menu();
    // As the front end's hook does, it posts the presses on.
    const HOOKPROC procedure = [](int, WPARAM message, LPARAM record) -> LRESULT {
        const DWORD key = reinterpret_cast<KBDLLHOOKSTRUCT*>(record)->vkCode;
        // The key takes the low 8 bits and the message the bits above: WM_KEYDOWN, 0x100, with
        // VK_F1, 0x70, gives 0x10070.
        PostMessageW(GetActiveWindow(), WM_USER, message << 8 | key, 0);
        // A result other than zero swallows the key, so F1 does not open the menu.
        return 1;
    };
    const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, procedure, nullptr, 0);
    tap(VK_F1);
    EXPECT_EQ(received(WM_USER), (Params{WM_KEYDOWN << 8 | VK_F1, WM_KEYUP << 8 | VK_F1}));
    EXPECT_FALSE(shows(u"Item"));

    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    tap('A');
    EXPECT_EQ(received(WM_KEYDOWN), Params{'A'});
}

TEST_F(Input, ATouchPassesThroughTextAndIsReleasedWhereItWasPressed)
{
    // The text then covers 30 to 230 across and 90 to 120 down on the screen, so the touch at (40,
    // 100) lands on it.
    MoveWindow(form, 10, 50, 300, 300, true);
    add_control(u"STATIC", u"text", 0, 1);
    pump();
    log.clear();
    inject({.kind = InputEvent::LeftDown, .point = {40, 100}});
    inject({.kind = InputEvent::LeftUp, .point = {700, 470}});
    pump();
    ASSERT_EQ(log.size(), 2u);
    // The position is relative to the form, not to the text: x is 40 - 10 = 30 and y is 100 - 50 =
    // 50.
    EXPECT_EQ(log[0].lParam, 50 << 16 | 30);
    EXPECT_EQ(log[1].message, WM_LBUTTONUP);
}

TEST_F(Input, LosingTheDesktopsFocusIsAnnounced)
{
    inject({InputEvent::FocusLost});
    EXPECT_EQ(received(WM_KILLFOCUS).size(), 1u);
}

TEST_F(Input, ASignalClosesTheMainWindowFromUnderAMenuAndADialog)
{
    add_menu();
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        tap(VK_F1);
        then([=] { std::raise(number); });
        // The wParam tells a signal from a close request of the desktop, which carries 0.
        EXPECT_EQ(received(WM_CLOSE), Params{CLOSED_BY_SIGNAL});
        EXPECT_FALSE(shows(u"Item"));
    }
    create_form(u"dialog");
    inject({InputEvent::Closed});
    pump();
    // The dialog is in front, but the request goes to the main window.
    EXPECT_EQ(std::ranges::find(log, WM_CLOSE, &MSG::message)->hwnd, form);
    EXPECT_EQ(received(WM_CLOSE), Params{0});
}

TEST_F(Input, ACloseRequestCancelsEveryDialogUntilItIsHandled)
{
    inject({InputEvent::Closed});
    // The pending request answers each box without a key: No where there is a choice, OK where
    // that is the only button. It stays pending through both, and the form gets its single
    // WM_CLOSE once messages are pumped again.
    EXPECT_EQ(MessageBoxW(form, u"First?", nullptr, MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(form, u"Second.", nullptr, MB_OK), IDOK);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(received(WM_CLOSE), Params{0});
}

} // namespace
