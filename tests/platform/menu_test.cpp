/*
 * Drives a menu bar with keys, touches and posted messages, and checks the WM_COMMAND messages
 * that come of it. The fixture hangs a menu with a submenu on the left soft key and a plain
 * command on the right one. Input is only queued by tap and click, and received plays it and takes
 * the commands out of the log, so each check starts from none.
 */
#include "platform/shell.h"
#include "tests/platform/form_fixture.h"

namespace {

// The values count up from 1001, so SLOT_1 is 1002 and HELP is 1005.
enum Command : WPARAM { LOAD = 1001, SLOT_1, SLOT_2, EXIT, HELP };

class Menus : public FormFixture {
protected:
    Menus()
    {
        AppendMenuW(slots, MF_STRING, SLOT_1, u"Slot 1");
        AppendMenuW(slots, MF_STRING, SLOT_2, u"Slot 2");
        AppendMenuW(left, MF_STRING, LOAD, u"Load");
        AppendMenuW(left, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(left, MF_POPUP, UINT_PTR(slots), u"Slots");
        AppendMenuW(left, MF_STRING, EXIT, u"Exit");
        AppendMenuW(top, MF_POPUP, UINT_PTR(left), u"Menu");
        AppendMenuW(top, MF_STRING, HELP, u"Help");
        bar = add_menu_bar(form, top);
    }

    static constexpr POINT LEFT_SOFT_KEY = {30, 470};
    static constexpr POINT RIGHT_SOFT_KEY = {690, 470};

    HMENU top = CreateMenu(), left = CreatePopupMenu(), slots = CreateMenu();
    HWND bar;
};

TEST_F(Menus, KeysWalkTheMenusAndChoose)
{
    // F1 opens the menu on Load. Up wraps round to Exit, and Down passes over the separator to
    // Slots, where Right or Return opens the submenu on Slot 1. Left closes only the submenu, so a
    // second Left leaves the menu open, while a second Escape closes it. F1 closes an open menu,
    // and F2 leaves it for Help.
    const std::pair<std::vector<int>, Params> cases[] = {
        {{VK_F1, VK_RETURN}, {LOAD}},
        {{VK_F2}, {HELP}},
        {{VK_F1, VK_UP, VK_RETURN}, {EXIT}},
        {{VK_F1, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, {SLOT_2}},
        {{VK_F1, VK_DOWN, VK_RETURN, VK_RETURN}, {SLOT_1}},
        {{VK_F1, VK_DOWN, VK_RIGHT, VK_LEFT, VK_LEFT, VK_DOWN, VK_RETURN}, {EXIT}},
        {{VK_F1, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_RETURN}, {}},
        {{VK_F1, VK_F1, VK_RETURN}, {}},
        {{VK_F1, VK_F2, VK_RETURN}, {HELP}},
    };
    for (const auto& [keys, commands] : cases) {
        for (int key : keys)
            tap(key);
        EXPECT_EQ(received(WM_COMMAND), commands) << testing::PrintToString(keys);
        // Each case must end with the menu closed, or its keys would spill into the next one.
        EXPECT_FALSE(shows(u"Load"));
    }
}

TEST_F(Menus, ThePointerOpensChoosesAndDismisses)
{
    click(LEFT_SOFT_KEY);
    tap(VK_DOWN);
    // The search has to wait for its turn in the script, since the menu is not on the screen yet
    // when this line runs. The first click opens Slots, and the second chooses Slot 1, the row
    // selected in it.
    then([&] { click(find_highlight()); });
    then([&] { click(find_highlight()); });
    click(RIGHT_SOFT_KEY);
    EXPECT_EQ(received(WM_COMMAND), (Params{SLOT_1, HELP}));

    click(LEFT_SOFT_KEY);
    click(POINT{600, 100});
    // The touch beside the menu closes it and is used up by that, so the form never hears of it.
    EXPECT_EQ(received(WM_LBUTTONDOWN), Params{});
    EXPECT_FALSE(shows(u"Load"));
}

TEST_F(Menus, OnlyTheVisibleBarOfTheActiveWindowAnswers)
{
    EXPECT_EQ(SHFindMenuBar(form), bar);
    const HWND dialog = create_form(u"dialog");
    // The dialog is active and has no bar, so F2 reaches it as an ordinary key. The second F2 goes
    // to the form, whose bar is hidden. Both windows share one log, which therefore holds two.
    tap(VK_F2);
    pump();
    DestroyWindow(dialog);
    ShowWindow(bar, SW_HIDE);
    tap(VK_F2);
    click(RIGHT_SOFT_KEY);
    EXPECT_EQ(received(WM_COMMAND), Params{});
    EXPECT_EQ(received(WM_KEYDOWN), (Params{VK_F2, VK_F2}));
}

TEST_F(Menus, ASoftKeyPostedByAHookStillWorks)
{
    // The press comes as a message in the queue and not as a key of the script, and must still
    // find the bar.
    PostMessageW(form, WM_KEYDOWN, VK_F2, 1);
    EXPECT_EQ(received(WM_COMMAND), Params{HELP});
}

TEST_F(Menus, ADestroyedMenuTakesItsSubMenusAlongEvenWhileItIsOpen)
{
    tap({VK_F1, VK_DOWN});
    pump();
    EXPECT_TRUE(DestroyMenu(top));
    // A new menu is made before the old handles are tried, so that a handle given out again would
    // be noticed.
    CreateMenu();
    for (HMENU stale : {top, left, slots, HMENU(nullptr)}) {
        EXPECT_FALSE(DestroyMenu(stale));
        EXPECT_FALSE(AppendMenuW(stale, MF_STRING, LOAD, u"x"));
        EXPECT_EQ(add_menu_bar(form, stale), nullptr);
    }
    tap({VK_RETURN, VK_ESCAPE, VK_F2});
    EXPECT_EQ(received(WM_COMMAND), Params{});
}

} // namespace
