/*
 * Plays key presses into the settings dialogs and then compares g_config with the settings that
 * those keys should have left. The tests queue their steps with `choose`, `tap`, `then` and
 * `expect_texts`, and `run` plays them in order. Plain assignments between the steps therefore
 * take effect before the first step is played.
 */
#include "app/wndkbsetup.h"
#include "app/wndsoundsetting.h"
#include "app/wndvideosetting.h"
#include "tests/app/front_end_fixture.h"

namespace {

constexpr int OK = VK_F1;
constexpr int CANCEL = VK_F2;

class Dialogs : public FrontEnd {
protected:
    void expect_texts(std::vector<std::u16string> texts)
    {
        // The step is played after this function has returned, so it keeps its own copy of
        // `texts`.
        then([=, this] {
            for (const std::u16string& text : texts)
                EXPECT_TRUE(shows(text)) << std::string(text.begin(), text.end()) << " in: " << screen_text();
        });
    }

    void run_and_expect_settings()
    {
        run();
        EXPECT_FALSE(g_config.IsDifferent(&expected));
    }

    // Starts from the defaults. A test sets just the fields that its keys change, so a stray edit
    // elsewhere shows up too.
    CGbaConfig expected;
};

TEST_F(Dialogs, TheKeyboardDialogCapturesKeysAndSetsAutoFire)
{
    choose(g_main_form.mitem_kb_setting);
    expect_texts({u"Up", u"0x57"});
    // Up is selected here and cannot have auto-fire; B, further down the list, can.
    then([] { EXPECT_TRUE(CWnd::IsWindowDisabled(g_main_form.wnd_kb_setup->ckb_auto->hwnd)); });
    // The first control has the focus from the start.
    tap({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
    expect_texts({u"B", u"0x49"});
    tap({VK_TAB, VK_SPACE});
    expect_texts({u"Press any key"});
    // While a key is awaited, Tab becomes B's key, 0x9, instead of moving the focus.
    tap(VK_TAB);
    expect_texts({u"0x9"});
    tap({VK_TAB, VK_SPACE, VK_TAB, VK_SPACE});
    // Edits stay in the dialog until OK.
    then([this] { EXPECT_FALSE(g_config.IsDifferent(&g_saved_config)); });
    tap(OK);

    expected.vk_b = VK_TAB;
    expected.auto_b = 1;
    expected.show_screen_pad = 0;
    // The file has them at once, as Kestrel would read them at its next start.
    then([this] {
        CGbaConfig written;
        EXPECT_TRUE(written.LoadConfig(folder.file("kestrel.ini").c_str()));
        EXPECT_FALSE(written.IsDifferent(&expected));
    });
    run_and_expect_settings();
}

TEST_F(Dialogs, HookedKeysServeTheDialogAndDoNotResumeTheGameUnderIt)
{
    start_first_cartridge();
    pause();
    choose(g_main_form.mitem_kb_setting);
    // Left wraps from the first control to the last, the box that captures all keys. The two
    // Spaces tick and untick it.
    tap({VK_LEFT, VK_SPACE, VK_SPACE});
    then([] {
        EXPECT_FALSE(IsFullScreen());
        EXPECT_FALSE(g_main_form.wnd_kb_setup->ckb_use_all_key->GetCheck());
    });
    // With the hook, even a soft key can be given to a button.
    tap({VK_SPACE, VK_TAB, VK_TAB, VK_SPACE, VK_F2, OK});

    expected.use_kb_hook = 1;
    expected.vk_up = VK_F2;
    run_and_expect_settings();
}

TEST_F(Dialogs, TheSoftKeysWorkOnceAllKeysAreCaptured)
{
    // Cancel goes first because it drops the tick. After an OK the box would open ticked, and
    // Space would clear it.
    for (const int soft_key : {CANCEL, OK}) {
        choose(g_main_form.mitem_kb_setting);
        tap({VK_LEFT, VK_SPACE, soft_key});
        expect_texts({u"Menu", u"Help"});
    }
    expected.use_kb_hook = 1;
    run_and_expect_settings();
}

TEST_F(Dialogs, TheDisplayDialogShowsAndSetsItsFourValues)
{
    // Out of range, so the dialog shows 0, and two steps down give 2.
    g_config.frame_skip = 99;
    g_config.scale = SCALE_STRETCH;
    g_config.delay_per_frame = 45;
    choose(g_main_form.mitem_video_setting);
    expect_texts({u"0", u"Scale to full screen", u"45"});
    tap({VK_DOWN, VK_DOWN, VK_TAB, VK_DOWN, VK_TAB, VK_SPACE});
    // The Tabs pass the number to reach Clear, and Up returns to it. Uncleared, the 7 would follow
    // the old 45.
    tap({VK_TAB, VK_TAB, VK_SPACE, VK_UP, VK_END, '7', OK});

    expected.frame_skip = 2;
    expected.scale = SCALE_FIT;
    expected.use_2xsai = 1;
    expected.delay_per_frame = 7;
    run_and_expect_settings();
}

TEST_F(Dialogs, CancelDiscardsTheEdits)
{
    for (const CMenu* item :
         {g_main_form.mitem_kb_setting, g_main_form.mitem_video_setting, g_main_form.mitem_sound_setting}) {
        choose(item);
        // In the display dialog this ticks 2xSai, an edit that Cancel must drop.
        tap({VK_TAB, VK_TAB, VK_SPACE, CANCEL});
        expect_texts({u"Menu", u"Help"});
    }
    run_and_expect_settings();
}

TEST_F(Dialogs, NoLabelIsCutOffOnASmallScreen)
{
    resize({240, 320});
    expect_texts({u"Kestrel 2.4.0", u"The Kestrel developers"});
    choose(g_main_form.mitem_kb_setting);
    tap({VK_TAB, VK_SPACE});
    expect_texts({u"Select key:", u"Press any key", u"Reset", u"Auto shot on", u"Show screen pad",
                  u"Capture all keys"});
    // Q answers the pending capture before Cancel closes the dialog.
    tap({'Q', CANCEL});

    g_config.scale = SCALE_FIT;
    choose(g_main_form.mitem_video_setting);
    expect_texts({u"Scale to full screen(keep ratio)", u"Use 2xSai(Slow)", u"Delay per frame", u"Clear"});
    run();
}

} // namespace
