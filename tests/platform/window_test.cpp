/*
 * Makes, moves, resizes and destroys windows and checks the messages, handles and edges that
 * result. Some checks read the log before any pumping, which shows that a message was delivered
 * inside the call and not queued. Others use received, which pumps first. Every window of the
 * fixture's class writes to the same log, so a test with a dialog sees the messages of both.
 */
#include "platform/shell.h"
#include "tests/platform/form_fixture.h"

#include <array>

namespace {

using Windows = FormFixture;
using Edges = std::array<LONG, 4>;

// In screen coordinates, and in an array so that all four edges compare at once.
Edges edges_of(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST_F(Windows, ANewWindowIsToldBeforeItsHandleIsReturnedAndComesToTheFront)
{
    const HWND dialog = create_form(u"Settings");
    ASSERT_FALSE(log.empty());
    // Nothing has been pumped yet, so the message must have come during create_form, before it
    // returned the handle.
    EXPECT_EQ(log[0].hwnd, dialog);
    EXPECT_EQ(log[0].message, WM_CREATE);
    EXPECT_EQ(GetFocus(), dialog);
    // The case of a class name does not matter, but a title has to match.
    EXPECT_EQ(FindWindowW(u"FORM", u"main"), form);
    EXPECT_EQ(FindWindowW(u"Form", u"other"), nullptr);
    pump();
    EXPECT_TRUE(shows(u"Settings"));

    DestroyWindow(dialog);
    pump();
    // With the dialog gone the form becomes active again without being asked.
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_TRUE(shows(u"Kestrel"));
}

TEST_F(Windows, PostedMessagesWaitAndKeepTheirOrder)
{
    PostMessageW(form, WM_USER, 1, 0);
    PostMessageW(form, WM_USER, 2, 0);
    SendMessageW(form, WM_USER, 3, 0);
    // The sent message is handled inside SendMessageW and so comes first. The posted ones wait for
    // the pump in received.
    EXPECT_EQ(received(WM_USER), (Params{3, 1, 2}));

    InvalidateRect(form, nullptr, true);
    InvalidateRect(form, nullptr, true);
    // Requests to repaint are merged until the window is painted.
    EXPECT_EQ(received(WM_PAINT).size(), 1u);
}

TEST_F(Windows, AStaleHandleIsRefusedEvenAfterNewWindowsAreMade)
{
    const HWND child = add_control(u"STATIC", u"text", 0, 1);
    const HWND bar = add_menu_bar(form, CreateMenu());
    EXPECT_EQ(GetWindow(form, GW_CHILD), child);
    // Still waiting when the form is destroyed, it must be dropped and not reach the next window.
    PostMessageW(form, WM_USER, 0, 0);
    EXPECT_TRUE(DestroyWindow(form));
    // A new window is made before the old handles are tried, so that a reused handle would show.
    create_form(u"next");

    for (HWND stale : {form, child, bar, HWND(nullptr)}) {
        EXPECT_FALSE(DestroyWindow(stale));
        EXPECT_FALSE(PostMessageW(stale, WM_USER, 0, 0));
        EXPECT_FALSE(SendMessageW(stale, WM_SETTEXT, 0, LPARAM(u"x")));
        EXPECT_FALSE(MoveWindow(stale, 0, 0, 1, 1, true));
        EXPECT_FALSE(SetFocus(stale));
    }
    // The fixture still has the destroyed form as the parent here.
    EXPECT_EQ(add_control(u"STATIC", u"orphan", 0, 1), nullptr);
    EXPECT_EQ(received(WM_USER), Params{});
}

TEST_F(Windows, AChildMovesWithItsParentAndOnlyANewSizeIsAnnounced)
{
    const HWND child = add_control(u"STATIC", u"", 0, 1);
    MoveWindow(form, 5, 50, 300, 200, true);
    // The new height is in the high half and the width in the low half. The message is there
    // without a pump.
    EXPECT_EQ(log.back().lParam, 200 << 16 | 300);
    MoveWindow(form, 10, 100, 300, 200, true);
    EXPECT_EQ(received(WM_SIZE).size(), 1u);
    // The child sits at (20, 40) in a form now at (10, 100) and measures 200 by 30, so its edges
    // are 30, 140, 230 and 170.
    EXPECT_EQ(edges_of(child), (Edges{30, 140, 230, 170}));
}

TEST_F(Windows, AResizedScreenRefitsEveryTopLevelWindow)
{
    const HWND dialog = create_form(u"dialog");
    const HWND bar = add_menu_bar(dialog, CreateMenu());
    SHFullScreen(form, SHFS_HIDETASKBAR);
    resize({240, 320});
    // The same size once more. Announced to the form and the dialog again, it would bring the
    // count below to four.
    resize({240, 320});
    EXPECT_EQ(received(WM_SIZE).size(), 2u);

    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    // The form has hidden the taskbar and gets the whole screen, while the dialog is fitted
    // between the caption and its own menu bar.
    EXPECT_EQ(edges_of(form), (Edges{0, 0, 240, 320}));
    const LONG bar_top = edges_of(bar)[1];
    EXPECT_EQ(edges_of(bar), (Edges{0, bar_top, 240, 320}));
    EXPECT_EQ(edges_of(dialog), (Edges{0, GetSystemMetrics(SM_CYCAPTION), 240, bar_top}));
}

TEST_F(Windows, AnIdleProgramDrawsNothing)
{
    const int frames = frames_shown();
    inject({.kind = InputEvent::PointerMove, .point = {100, 100}});
    tap('A');
    pump();
    EXPECT_EQ(frames_shown(), frames);
    inject({InputEvent::Exposed});
    pump();
    // An exposed window costs exactly one new frame.
    EXPECT_EQ(frames_shown(), frames + 1);
}

} // namespace
