/*
 * Tests the window class, the map from handles to window objects, the scaling of child positions,
 * keyboard navigation between controls and the sending of text to a log window. RecordingWindow
 * overrides the handlers and writes down their names, which take hands out and clears. Most
 * fixtures share a form that is already open, so other windows and controls are made beside or
 * inside it. Creation follows a fixed order: PrepareCreate, then changes to class, text or style,
 * then Create.
 */
#include "lib/wnd.h"

#include "lib/logwindow.h"
#include "lib/wndmap.h"
#include "platform/keyboard.h"
#include "tests/lib/form_fixture.h"

#include <algorithm>

namespace {

// Writes down which handlers run.
class RecordingWindow : public CWnd {
public:
    int OnCreate(WPARAM, LPARAM) override
    {
        bound_in_time = hwnd && wnd_map.Find(hwnd) == this;
        // This message is sent while the window is still being created and must not reach
        // OnCommand. If it did, "command" would be noted ahead of "create".
        SendMessageW(hwnd, WM_COMMAND, 0, 0);
        return note("create");
    }
    int OnClose(WPARAM, LPARAM) override
    {
        // Without a guard against reentry this would call OnClose again without end. The name is
        // noted only after the nested send has returned.
        if (close_again)
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return note("close");
    }
    int OnSize(WPARAM, LPARAM) override { return note("size"); }
    int OnCommand(WPARAM, LPARAM) override { return note("command"); }
    int OnNotify(WPARAM, LPARAM) override { return note("notify"); }
    int OnLButtonDown(WPARAM, LPARAM) override { return note("left down"); }
    int OnLButtonUp(WPARAM, LPARAM) override { return note("left up"); }
    int OnRButtonDown(WPARAM, LPARAM) override { return note("right down"); }
    int OnRButtonUp(WPARAM, LPARAM) override { return note("right up"); }
    int OnScroll(WPARAM, LPARAM) override { return note("scroll"); }
    int OnMouseMove(WPARAM, LPARAM) override { return note("move"); }
    int OnChar(WPARAM, LPARAM) override { return note("char"); }
    int OnKeyDown(WPARAM, LPARAM) override { return note("key down"); }
    int OnKeyUp(WPARAM, LPARAM) override { return note("key up"); }
    int OnWindowPosChanged(WPARAM, LPARAM) override { return note("placed"); }
    int OnUser101(WPARAM, LPARAM) override { return note("user"); }

    // Taking the list also clears it, so each check sees only what happened since the last one.
    Texts take() { return std::exchange(calls, {}); }

    bool bound_in_time = false;
    bool close_again = false;

private:
    int note(const char* handler)
    {
        calls.push_back(handler);
        return 0;
    }

    Texts calls;
};

std::u16string text_of(const CWnd& window)
{
    std::u16string text(4096, 0);
    // GetText returns the length without the terminating zero, and the string is cut to it.
    text.resize(window.GetText(text.data(), text.size()));
    return text;
}

using Windows = FormFixture;

TEST_F(Windows, AreBoundBeforeOnCreateAndRunNoOtherHandlerInsideIt)
{
    RecordingWindow window;
    window.PrepareCreate();
    ASSERT_TRUE(window.Create());
    EXPECT_TRUE(window.bound_in_time);
    // Other handlers may run once creation is over, so only the first entry is fixed.
    EXPECT_EQ(window.take().at(0), "create");
    EXPECT_EQ(window.id, form.id + 1);
    EXPECT_EQ(wnd_map.Find(form.hwnd), &form);

    // An object that still has a window refuses a second one, which would make it lose the first
    // handle.
    EXPECT_FALSE(window.Create());
    EXPECT_EQ(log.failed_checks(), Texts{"this->hwnd == NULL"});
}

TEST_F(Windows, SendEachMessageToItsHandler)
{
    RecordingWindow window;
    window.PrepareCreate();
    window.Create();
    // Drops what creation itself has noted.
    window.take();
    // Both scroll messages share one handler. 0x465 is WM_USER, 0x400, plus 101.
    const std::pair<UINT, const char*> cases[] = {
        {WM_SIZE, "size"},
        {WM_COMMAND, "command"},
        {WM_NOTIFY, "notify"},
        {WM_LBUTTONDOWN, "left down"},
        {WM_LBUTTONUP, "left up"},
        {WM_RBUTTONDOWN, "right down"},
        {WM_RBUTTONUP, "right up"},
        {WM_HSCROLL, "scroll"},
        {WM_VSCROLL, "scroll"},
        {WM_MOUSEMOVE, "move"},
        {WM_CHAR, "char"},
        {WM_KEYDOWN, "key down"},
        {WM_KEYUP, "key up"},
        {WM_WINDOWPOSCHANGED, "placed"},
        {0x465, "user"},
    };
    for (const auto& [message, handler] : cases) {
        SendMessageW(window.hwnd, message, 0, 0);
        // Comparing the whole list also shows that no second handler ran.
        EXPECT_EQ(window.take(), Texts{handler});
    }
}

TEST_F(Windows, DoOnlyWhatOnCloseDoesAndNeverReenterIt)
{
    RecordingWindow window;
    window.PrepareCreate();
    window.SetText(u"Stays");
    window.Create();
    window.take();
    // The handler returns 0, yet the sender gets 1. The window stays open because this OnClose
    // does not destroy it.
    EXPECT_EQ(SendMessageW(window.hwnd, WM_CLOSE, 0, 0), 1);
    EXPECT_EQ(FindWindowW(DEF_WND_CLASS, u"Stays"), window.hwnd);

    window.close_again = true;
    SendMessageW(window.hwnd, WM_CLOSE, 0, 0);
    // One entry comes from the first close and one from the second. The close sent from inside the
    // handler adds none.
    EXPECT_EQ(window.take(), (Texts{"close", "close"}));
}

TEST_F(Windows, CanBeClosedAndCreatedAgainMoreOftenThanTheMapHasRoom)
{
    AllocationTrace trace;
    CWnd window;
    // One round more than the map has entries, so a closed window that kept its entry would make a
    // later Create fail.
    for (int i = 0; i <= CWndMap::CAPACITY; ++i) {
        window.PrepareCreate();
        ASSERT_TRUE(window.Create());
        SendMessageW(window.hwnd, WM_CLOSE, 0, 0);
        ASSERT_EQ(window.hwnd, nullptr);
    }
    EXPECT_EQ(trace.live_blocks(), 0);

    form.Close();
    EXPECT_NE(form.hwnd, nullptr) << "the request is only posted";
    pump();
    EXPECT_EQ(form.hwnd, nullptr);
    EXPECT_EQ(FindWindowW(DEF_WND_CLASS, nullptr), nullptr);
    EXPECT_EQ(log.take(), Texts{});
}

TEST_F(Windows, ThatWereRefusedAdoptNoStrangerAndCanBeTriedAgain)
{
    CWnd window;
    window.PrepareCreate();
    window.wnd_create->class_name = u"NO_SUCH_CLASS";
    EXPECT_FALSE(window.Create());
    // Create leaves its object in temp_ptr until the new window's first message binds the two. A
    // pointer left there by the refused attempt would bind this foreign handle to the wrong
    // object, so it must be null again by now.
    const HWND stranger = add<CStatic>().hwnd;
    EXPECT_EQ(GlobalWndProc(stranger, WM_SIZE, 0, 0), 0);
    EXPECT_EQ(log.failed_checks(), (Texts{"this->hwnd", "wnd_map.temp_ptr"}));

    // The creation data outlives the failure, so correcting the class name is enough and
    // PrepareCreate need not run again.
    window.wnd_create->class_name = DEF_WND_CLASS;
    EXPECT_TRUE(window.Create());
}

TEST_F(Windows, KeepTextAndStyleAcrossTheirCreation)
{
    CWnd window;
    window.PrepareCreate();
    window.SetText(u"Before");
    window.AddStyle(WS_BORDER);
    // There is no window yet, so this style comes from the creation data, which starts out with
    // WS_VISIBLE.
    EXPECT_EQ(window.GetStyle(), WS_VISIBLE | WS_BORDER);
    window.Create();
    EXPECT_EQ(text_of(window), u"Before");

    // This changes the style behind the object's back. AddStyle has to add to the window's present
    // style, or WS_DISABLED would be lost.
    EnableWindow(window.hwnd, false);
    window.AddStyle(WS_TABSTOP);
    EXPECT_EQ(DWORD(GetWindowLongW(window.hwnd, GWL_STYLE)),
              WS_VISIBLE | WS_BORDER | WS_DISABLED | WS_TABSTOP);

    window.SetTextFormat(u"0x%x", 87);
    EXPECT_EQ(text_of(window), u"0x57");
    window.SetTextFormat(u"%s", std::u16string(3000, u'x').c_str());
    // Formatted text is cut to 2047 units.
    EXPECT_EQ(text_of(window).size(), 2047u);
}

TEST(WindowMap, RefusesAWindowWhenFullAndReusesAFreedEntry)
{
    // The handles are mere numbers, which is enough because the map only compares them. Counting
    // starts at 1, since 0 would be the null handle.
    const auto handle = [](int number) { return reinterpret_cast<HWND>(number); };
    CWndMap map;
    CWnd first, late;
    for (int number = 1; number <= 256; ++number)
        ASSERT_TRUE(map.Add(handle(number), &first));
    EXPECT_FALSE(map.Add(handle(257), &late));
    EXPECT_TRUE(map.Remove(handle(100)));
    EXPECT_FALSE(map.Remove(handle(100)));
    EXPECT_TRUE(map.Add(handle(257), &late));
    EXPECT_EQ(map.Find(handle(257)), &late);
    // Removing one entry and filling it again leaves the others where they can be found.
    EXPECT_EQ(map.Find(handle(256)), &first);
    EXPECT_EQ(map.Find(handle(100)), nullptr);
}

using Layout = FormFixture;

TEST_F(Layout, StretchesTheReferenceFrameOverTheClientArea)
{
    MoveWindow(form.hwnd, 0, 30, 240, 268, true);
    CStatic& child = add<CStatic>();
    form.PlaceChild(&child, 10, 45, 201, 120);
    EXPECT_EQ(edges_of(screen_rect(child.hwnd)), (Edges{10, 30 + 45, 211, 30 + 165})) << "no frame yet";

    form.SetRefSize(241, 321);
    form.PlaceChild(&child, 10, 45, 201, 120);
    // The edges are scaled and rounded down, not the width and height. The right edge is 211 * 240
    // / 241 = 210, whereas a scaled width of 200 added to the left edge 9 would give 209. The top
    // is 45 * 268 / 321 = 37.
    EXPECT_EQ(edges_of(screen_rect(child.hwnd)), (Edges{9, 30 + 37, 210, 30 + 137}));

    // Negative values are rounded towards zero as well: -10 becomes -9 and not -10.
    RECT rect = {-10, -45, 0, 0};
    EXPECT_TRUE(form.ScaleRect(&rect));
    EXPECT_EQ(edges_of(rect), (Edges{-9, -37, 0, 0}));
    MoveWindow(form.hwnd, 0, 30, 240, 0, true);
    // Without any client height there is nothing to scale to, so the call fails and leaves the
    // rectangle alone.
    EXPECT_FALSE(form.ScaleRect(&rect));
    EXPECT_EQ(edges_of(rect), (Edges{-9, -37, 0, 0}));
}

// Calls NavigateKeys directly with messages made by hand, on a form with five controls. The
// entries of the enum are the indexes into tab_list, and KEPT lies outside it.
class Navigation : public FormFixture {
protected:
    enum Entry { OK, CANCEL, EDIT, LIST, BOX, COUNT, KEPT = -1 };

    // The entry that has the focus after the key, or KEPT when the key was not used up.
    int navigate(int key, UINT message = WM_KEYDOWN)
    {
        const HWND focus = GetFocus();
        const MSG msg = {focus, message, WPARAM(key), 1};
        if (form.NavigateKeys(tab_list, COUNT, &msg))
            return std::ranges::find(tab_list, GetFocus()) - tab_list;
        // A key that is not used up must leave the focus where it was.
        EXPECT_EQ(GetFocus(), focus);
        return KEPT;
    }

    int kind_of(Entry button) { return GetWindowLongW(tab_list[button], GWL_STYLE) & BS_TYPEMASK; }

    // The elements of a braced list are evaluated from left to right, so the controls are created
    // in the order of the enum.
    const HWND tab_list[COUNT] = {add<CButton>().hwnd, add<CButton>().hwnd, add<CEditBox>().hwnd,
                                  add<CCombBox>().hwnd, add<CCheckBox>().hwnd};
};

TEST_F(Navigation, WrapsAndLeavesEachControlTheArrowsItUses)
{
    const int keys[] = {VK_TAB, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP, VK_RETURN};
    // The columns follow keys. An edit box keeps Left and Right for its caret and a combo box
    // keeps Up and Down for its choice, while Tab moves on from all of them. Return is left to the
    // caller.
    const std::pair<Entry, std::array<int, 6>> cases[] = {
        {OK, {CANCEL, CANCEL, CANCEL, BOX, BOX, KEPT}},
        {EDIT, {LIST, KEPT, LIST, KEPT, CANCEL, KEPT}},
        {LIST, {BOX, BOX, KEPT, EDIT, KEPT, KEPT}},
        {BOX, {OK, OK, OK, LIST, LIST, KEPT}},
    };
    for (const auto& [start, expected] : cases) {
        for (size_t i = 0; i < expected.size(); ++i) {
            // The key before may have moved the focus, so it is set anew for each one.
            SetFocus(tab_list[start]);
            EXPECT_EQ(navigate(keys[i]), expected[i]) << "from " << start << " with key " << keys[i];
        }
    }

    // With several lines the edit box needs Down for itself too.
    controls[EDIT]->AddStyle(ES_MULTILINE);
    SetFocus(tab_list[EDIT]);
    EXPECT_EQ(navigate(VK_DOWN), KEPT);
    EXPECT_EQ(navigate(VK_LEFT), KEPT);
}

TEST_F(Navigation, SkipsDisabledControls)
{
    SetFocus(tab_list[OK]);
    EnableWindow(tab_list[CANCEL], false);
    EnableWindow(tab_list[EDIT], false);
    EXPECT_EQ(navigate(VK_TAB), LIST);
    EXPECT_EQ(navigate(VK_LEFT), OK);
    EnableWindow(tab_list[LIST], false);
    EnableWindow(tab_list[BOX], false);
    // The search goes round the whole list and ends at the control it started from. The key still
    // counts as used.
    EXPECT_EQ(navigate(VK_TAB), OK);
}

TEST_F(Navigation, StartsAtTheFirstControlAndMakesOnlyTheFocusedButtonTheDefault)
{
    SetFocus(form.hwnd);
    // The form itself is not in the list, so even Up goes to the first entry and not to the last.
    EXPECT_EQ(navigate(VK_UP), OK);
    EXPECT_EQ(std::pair(kind_of(OK), kind_of(CANCEL)), std::pair(1, 0));
    navigate(VK_TAB);
    EXPECT_EQ(std::pair(kind_of(OK), kind_of(CANCEL)), std::pair(0, 1));
    // The focus is now in the edit box, so neither button is the default.
    navigate(VK_TAB);
    EXPECT_EQ(std::pair(kind_of(OK), kind_of(CANCEL)), std::pair(0, 0));

    SetFocus(tab_list[LIST]);
    // The first Tab enters the check box and the second leaves it, so both changes of focus have
    // had their chance to alter its kind.
    navigate(VK_TAB);
    navigate(VK_TAB);
    EXPECT_EQ(kind_of(BOX), 3) << "a check box is a button too, but keeps its kind";
}

TEST_F(Navigation, IgnoresReleasesUnlistedControlsAndOtherWindows)
{
    SetFocus(add<CButton>().hwnd);
    EXPECT_EQ(navigate(VK_TAB), KEPT);
    SetFocus(tab_list[OK]);
    EXPECT_EQ(navigate(VK_TAB, WM_KEYUP), KEPT);

    // The new window is now in front of the form, which must then leave the keys alone.
    CWnd in_front;
    in_front.PrepareCreate();
    in_front.Create();
    EXPECT_EQ(navigate(VK_TAB), KEPT);
}

using LogViewer = FormFixture;

TEST_F(LogViewer, IsLookedForAgainWithEveryText)
{
    EXPECT_FALSE(g_log_window.SendText(u"nobody"));
    form.SetText(u"[LOG window]");
    EXPECT_TRUE(g_log_window.Find());
    // The title matches now, but there is no child window to take the text.
    EXPECT_FALSE(g_log_window.SendText(u"no child"));

    CEditBox& view = add<CEditBox>();
    EXPECT_TRUE(g_log_window.SendText(u"héllo"));
    EXPECT_EQ(text_of(view), u"héllo");

    form.Destroy();
    // The handle found earlier is no longer valid, so the window has to be looked up again and is
    // not found.
    EXPECT_FALSE(g_log_window.SendText(u"gone"));
    EXPECT_FALSE(g_log_window.SendChar(u'x'));
}

} // namespace
