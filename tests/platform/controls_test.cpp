/*
 * Tests the drawn controls from outside, with injected pointer and key input on one side and
 * window messages on the other. Input waits in a queue until messages are pumped, which the
 * helpers ask, text_of and look_of do before they look. received gives the parameters of the
 * messages that reached the form and starts afresh each time. Steps queued with then run in their
 * place among the input.
 */
#include "platform/controls.h"
#include "tests/platform/form_fixture.h"

namespace {

class Controls : public FormFixture {
protected:
    HWND add_combo_box(int item_count)
    {
        const HWND combo_box = add_control(u"COMBOBOX", nullptr, CBS_DROPDOWNLIST, 1);
        for (int i = 0; i < item_count; i++) {
            const WCHAR text[] = {WCHAR(u'A' + i), 0};
            // Each item must get the next index, so the list keeps the order in which items were
            // added.
            EXPECT_EQ(SendMessageW(combo_box, CB_ADDSTRING, 0, LPARAM(text)), i);
        }
        return combo_box;
    }

    LRESULT ask(HWND control, UINT message)
    {
        pump();
        return SendMessageW(control, message, 0, 0);
    }

    std::u16string text_of(HWND control, int capacity = 100)
    {
        pump();
        // The capacity counts the terminating zero, but the returned length does not.
        std::u16string text(capacity, u'?');
        text.resize(SendMessageW(control, WM_GETTEXT, capacity, LPARAM(text.data())));
        return text;
    }

    std::vector<Pixel> look_of(HWND control)
    {
        pump();
        RECT rect;
        GetWindowRect(control, &rect);
        std::vector<Pixel> pixels;
        // One row of pixels through the middle is enough to tell two looks apart.
        for (int x = rect.left; x < rect.right; x++)
            pixels.push_back(pixel(x, (rect.top + rect.bottom) / 2));
        return pixels;
    }
};

TEST_F(Controls, APushButtonClicksByPointerAndByKeyUnlessDisabledOrLeft)
{
    const HWND button = add_control(u"BUTTON", u"Reset", BS_PUSHBUTTON, 1);
    click(button);
    tap({VK_SPACE, VK_RETURN, 'A'});
    // The click, Space and Return each give one command with the control's id; A gives none.
    EXPECT_EQ(received(WM_COMMAND), (Params{1, 1, 1}));

    // Pressed on the button but released beside it, which is no click.
    inject({.kind = InputEvent::LeftDown, .point = {30, 90}});
    inject({.kind = InputEvent::LeftUp, .point = {5, 90}});
    then([&] { EnableWindow(button, false); });
    click(button);
    tap(VK_SPACE);
    EXPECT_EQ(received(WM_COMMAND), Params{});
    // A disabled control cannot keep the focus, so it has gone to the form.
    EXPECT_EQ(GetFocus(), form);
}

TEST_F(Controls, ACheckBoxHasToggledWhenItsParentHears)
{
    const HWND box = add_control(u"BUTTON", u"Sound", BS_AUTOCHECKBOX, 2);
    std::vector<LRESULT> heard;
    on_message = [&](const MSG& message) {
        if (message.message == WM_COMMAND)
            heard.push_back(SendMessageW(box, BM_GETCHECK, 0, 0));
    };
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    click(box);
    tap(VK_SPACE);
    pump();
    // The box was checked by message, so the click clears it and Space sets it again. The parent
    // already reads the new state while it handles the command.
    EXPECT_EQ(heard, (std::vector<LRESULT>{0, 1}));
}

TEST_F(Controls, AControlSurvivesBeingDestroyedByItsOwnNotification)
{
    click(add_control(u"BUTTON", u"Close", BS_PUSHBUTTON, 1));
    // The click is still in the queue, so this handler is set in time. It destroys the form, and
    // the button with it, while the button is still sending its notification.
    on_message = [&](const MSG& message) {
        if (message.message == WM_COMMAND)
            DestroyWindow(form);
    };
    EXPECT_EQ(received(WM_COMMAND), Params{1});
    EXPECT_FALSE(shows(u"Close"));
}

TEST_F(Controls, AComboBoxAnnouncesOnlyTheChangesThatAPersonMakes)
{
    const HWND combo_box = add_combo_box(3);
    EXPECT_EQ(ask(combo_box, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(SendMessageW(combo_box, CB_SETCURSEL, 1, 0), 1);
    SetFocus(combo_box);
    tap({VK_DOWN, VK_DOWN});
    // The message that selected item 1 is not announced. The first Down goes to item 2 and the
    // second finds no further item, so there is one notification, with its code in the high word
    // and the id in the low one.
    EXPECT_EQ(received(WM_COMMAND), Params{CBN_SELCHANGE << 16 | 1});
    EXPECT_EQ(screen_text(), "C Kestrel ");

    // The items are 0 to 2, so index 3 clears the selection.
    SendMessageW(combo_box, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(ask(combo_box, CB_GETCURSEL), CB_ERR);
}

TEST_F(Controls, ADropDownListScrollsChoosesAndCancels)
{
    const HWND combo_box = add_combo_box(26);
    click(combo_box);
    // End goes to item 25 and Up to 24, which Return takes.
    tap({VK_END, VK_UP, VK_RETURN});
    EXPECT_EQ(ask(combo_box, CB_GETCURSEL), 24);

    tap({VK_SPACE, VK_HOME, VK_ESCAPE});
    tap({VK_SPACE, VK_HOME});
    // A click outside closes the list like Escape does. Home had moved only the highlight, so the
    // choice is still 24.
    click(POINT{600, 300});
    EXPECT_EQ(ask(combo_box, CB_GETCURSEL), 24);

    tap({VK_SPACE, VK_HOME, VK_DOWN});
    then([&] { click(find_highlight()); });
    EXPECT_EQ(ask(combo_box, CB_GETCURSEL), 1);
    // Only the choices of 24 and 1 were announced, not the two cancelled lists.
    EXPECT_EQ(received(WM_COMMAND).size(), 2u);
}

TEST_F(Controls, AnEditBoxEditsAtItsCaret)
{
    const HWND edit = add_control(u"EDIT", u"1🎮", ES_AUTOHSCROLL, 1);
    SetFocus(edit);
    // Backspace removes the whole emoji, which is two units. The text then grows to 123, gets a
    // hyphen in front and loses the 2. Backspace at the start, Delete at the end and Tab change
    // nothing.
    tap({VK_BACK, '2', VK_NUMPAD0 + 3, VK_HOME, VK_BACK, VK_HYPHEN, VK_RIGHT, VK_DELETE, VK_END, VK_DELETE,
         VK_TAB});
    press(VK_SHIFT);
    tap('A');
    release(VK_SHIFT);
    press('B');
    inject({.kind = InputEvent::KeyRepeat, .key = 'B'});
    EXPECT_EQ(text_of(edit), u"-13Abb");
    // Room for three units gives two characters and the zero.
    EXPECT_EQ(text_of(edit, 3), u"-1");

    click(POINT{22, 90});
    tap('X');
    EXPECT_EQ(text_of(edit), u"x-13Abb");
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(u""));
    // The caret stood inside the old text and must fit the new, empty one.
    tap('7');
    EXPECT_EQ(text_of(edit), u"7");
}

TEST_F(Controls, FocusedAndDisabledControlsLookDifferent)
{
    for (HWND control :
         {add_combo_box(1), add_control(u"BUTTON", u"Push", BS_PUSHBUTTON, 2),
          add_control(u"BUTTON", u"Tick", BS_AUTOCHECKBOX, 3), add_control(u"EDIT", u"0", 0, 4)}) {
        const std::vector<Pixel> normal = look_of(control);
        SetFocus(control);
        const std::vector<Pixel> focused = look_of(control);
        EnableWindow(control, false);
        const std::vector<Pixel> disabled = look_of(control);
        EXPECT_NE(normal, focused);
        EXPECT_NE(normal, disabled);
        EXPECT_NE(focused, disabled);
    }
}

TEST_F(Controls, LongLabelsShrinkOrWrapInsteadOfBeingCut)
{
    add_control(u"BUTTON", u"Scale to full screen(keep ratio)", BS_AUTOCHECKBOX, 1);
    add_control(u"STATIC", u"file:///home/somebody/projects/kestrel/README.md", SS_CENTER, 2);
    pump();
    EXPECT_TRUE(shows(u"Scale to full screen(keep ratio)"));
    std::string text = screen_text();
    // Wrapping puts blanks between the pieces of the address, so all blanks are removed before the
    // search.
    std::erase(text, ' ');
    EXPECT_NE(text.find("file:///home/somebody/projects/kestrel/README.md"), std::string::npos) << text;
}

} // namespace
