#include "lib/comnctls.h"

#include "lib/menu.h"
#include "lib/winmisc.h"
#include "tests/lib/form_fixture.h"
#include "tests/lib/streams.h"

namespace {

using Controls = FormFixture;

TEST_F(Controls, AreChildrenOfTheirSystemClassWithItsStyle)
{
    AllocationTrace trace;
    const std::tuple<CWnd*, std::u16string, DWORD> cases[] = {
        {&add<CButton>(u"Reset"), u"BUTTON", 0x50010000},
        {&add<CStatic>(u"Credits", SS_RIGHT), u"STATIC", 0x50010002},
        {&add<CCheckBox>(u"Sound Open"), u"BUTTON", 0x50010003},
        {&add<CCombBox>(), u"COMBOBOX", 0x50A10002},
        {&add<CEditBox>(u"42"), u"EDIT", 0x50010000},
    };
    for (const auto& [control, class_name, style] : cases) {
        WCHAR name[16];
        GetClassNameW(control->hwnd, name, std::size(name));
        EXPECT_EQ(name, class_name);
        EXPECT_EQ(control->GetStyle(), style);
    }
    EXPECT_EQ(trace.allocations_of("CCheckBox"), 1);

    pump();
    for (const WCHAR* label : {u"Reset", u"Credits", u"Sound Open", u"42"})
        EXPECT_TRUE(shows(label)) << screen_text();
    controls.front().reset();
    pump();
    EXPECT_FALSE(shows(u"Reset"));
}

TEST_F(Controls, ThatCannotBeCreatedLeaveNothingBehind)
{
    AllocationTrace trace;
    const CWnd without_window;
    EXPECT_EQ(NewControl<CButton>(without_window), nullptr);
    EXPECT_EQ(log.failed_checks(), Texts{"this->hwnd"});
    EXPECT_EQ(trace.live_blocks(), 0);
}

TEST_F(Controls, AButtonsClickIsRecognisedByThatButtonAlone)
{
    CButton& first = add<CButton>(u"First");
    CButton& second = add<CButton>(u"Second");
    click(second.hwnd);
    pump();
    ASSERT_EQ(form.commands.size(), 1u);
    EXPECT_FALSE(first.IsCommandFrom(form.commands[0]));
    EXPECT_TRUE(second.IsCommandFrom(form.commands[0]));
}

TEST_F(Controls, ACheckBoxIsTickedByAnyTrueValueAndToggledByAClick)
{
    CCheckBox& box = add<CCheckBox>(u"Box");
    box.SetCheck(4);
    EXPECT_EQ(box.GetCheck(), 1);
    box.SetCheck(0);
    EXPECT_EQ(box.GetCheck(), 0);
    click(box.hwnd);
    pump();
    EXPECT_EQ(box.GetCheck(), 1);
}

TEST_F(Controls, AListReportsAChangeOfItsSelection)
{
    CCombBox& list = add<CCombBox>(nullptr, CBS_DROPDOWNLIST);
    EXPECT_EQ(list.AddString(u"Up"), 0);
    EXPECT_EQ(list.AddString(u"Down"), 1);
    EXPECT_EQ(list.GetCurSel(), -1);
    list.SetCurSel(1);

    SetFocus(list.hwnd);
    tap(VK_UP);
    pump();
    EXPECT_EQ(list.GetCurSel(), 0);
    ASSERT_EQ(form.commands.size(), 1u);
    EXPECT_TRUE(list.IsCommandFrom(form.commands[0]));
    EXPECT_EQ(CWnd::GetNotifyCode(form.commands[0]), CBN_SELCHANGE);
}

TEST_F(Controls, AnEditBoxGivesItsTextTerminatedAndCutToTheStream)
{
    CEditBox& edit = add<CEditBox>();
    SetFocus(edit.hwnd);
    tap({'1', '5'});
    pump();
    FixedStream text(std::string(2048, '?'));
    EXPECT_TRUE(edit.GetText(&text));
    EXPECT_EQ(content_of(text), terminated(u"15"));

    const std::u16string long_text(2000, u'x');
    edit.SetText(long_text.c_str());
    edit.GetText(&text);
    EXPECT_EQ(content_of(text), terminated(long_text.substr(0, 1023)));
}

using Menus = FormFixture;

TEST_F(Menus, SendTheIdOfTheChosenItem)
{
    CMenu bar, load, slots, slot1, slot2;
    CPopupMenu popup;
    const std::pair<CMenu*, const WCHAR*> labels[] = {
        {&popup, u"Menu"}, {&load, u"Load"}, {&slots, u"Slots"}, {&slot1, u"One"}, {&slot2, u"Two"}};
    for (const auto& [menu, label] : labels)
        menu->SetText(label);
    bar.Create();
    popup.Create();
    slots.Create();
    slots.SetText(u"Too late");

    slots.AppendItem(&slot1);
    slots.AppendItem(&slot2);
    popup.AppendItem(&load);
    popup.AppendSeparator();
    popup.AppendPopup(&slots);
    bar.AppendPopup(&popup);
    ASSERT_TRUE(CreateMenuBar(form.hwnd, &bar));

    tap({VK_F1, VK_RETURN});
    tap({VK_F1, VK_DOWN, VK_RETURN, VK_DOWN});
    then([&] { EXPECT_TRUE(shows(u"Slots") && shows(u"Two")) << screen_text(); });
    tap(VK_RETURN);
    pump();
    ASSERT_EQ(form.commands.size(), 2u);
    EXPECT_TRUE(load.IsId(form.commands[0]));
    EXPECT_TRUE(slot2.IsId(form.commands[1]));
    EXPECT_FALSE(slot1.IsId(form.commands[1]));
}

TEST_F(Menus, ShareTheWindowsCounterAndTakeANewIdAtEveryReset)
{
    CMenu item;
    EXPECT_EQ(item.id, form.id + 1);
    item.Init();
    EXPECT_FALSE(item.IsId(form.id + 1));
    EXPECT_TRUE(item.IsId(MAKELONG(form.id + 2, 1)));

    EXPECT_FALSE(item.AppendSeparator()) << "it has no menu";
    EXPECT_FALSE(item.AppendPopup(nullptr));
    EXPECT_FALSE(item.AppendItem(nullptr));
    EXPECT_EQ(log.failed_checks(), (Texts{"menu", "item"}));
}

} // namespace
