/*
 * Tests the helpers around the shell: the file dialog, the program's folder, the menu bar and the
 * keyboard. Keys are queued before the call that waits for them, since the dialog returns only
 * once it is answered. Paths are compared as UTF-16 bytes with their terminating zero.
 */
#include "lib/winmisc.h"

#include "lib/menu.h"
#include "platform/module.h"
#include "platform/shell.h"
#include "tests/lib/form_fixture.h"
#include "tests/lib/streams.h"
#include "tests/support/files.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using Shell = FormFixture;

TEST_F(Shell, TheFileDialogGivesTheChosenPathOrTheEmptyText)
{
    TempDir folder;
    const fs::path game = fs::canonical(folder.path()) / "ポケット é 🎮.gba";
    write_text(game, "");
    // This file does not match the filter, so Return must not choose it although it would sort
    // first.
    write_text(folder.file("a.txt"), "");
    const fs::path working_directory = fs::current_path();
    fs::current_path(folder.path());

    CTextBuffer path;
    tap(VK_RETURN);
    EXPECT_TRUE(OpenFileDialog(form.hwnd, &path, u"GBA Rom\0*.gba\0"));
    EXPECT_EQ(content_of(path), terminated(game.u16string()));
    tap(VK_ESCAPE);
    EXPECT_FALSE(OpenFileDialog(form.hwnd, &path, u"GBA Rom\0*.gba\0"));
    // Cancelling clears the path that the first call left in the buffer.
    EXPECT_EQ(content_of(path), terminated(u""));
    // The working directory belongs to the whole process, so later tests would inherit the change.
    fs::current_path(working_directory);
}

TEST(ExeDir, IsTheExecutablesFolderOrEmptyWhenThatDoesNotFit)
{
    CTextBuffer folder;
    EXPECT_TRUE(GetExeDir(&folder));
    EXPECT_EQ(content_of(folder), terminated(fs::read_symlink("/proc/self/exe").parent_path().u16string()));

    FixedStream small("12345678");
    // A folder that does not fit is still a success; only the size of 0 tells.
    EXPECT_TRUE(GetExeDir(&small));
    EXPECT_EQ(small.GetSize(), 0);
}

TEST_F(Shell, AMenuBarFitsItsWindowBetweenTheCaptionAndItself)
{
    resize({240, 320});
    pump();
    int width = 0, height = 0;
    GetScreenSize(&width, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(240, 320));

    CMenu menu;
    EXPECT_FALSE(CreateMenuBar(form.hwnd, &menu));
    EXPECT_EQ(log.failed_checks(), Texts{"hwnd_cb"});

    menu.Create();
    MoveWindow(form.hwnd, 0, 0, width, height, true);
    ASSERT_TRUE(CreateMenuBar(form.hwnd, &menu));
    const int bar_top = screen_rect(SHFindMenuBar(form.hwnd)).top;
    // The window covered the whole screen and was cut at both ends: its top moved below the
    // caption, its bottom up to the bar.
    EXPECT_EQ(edges_of(screen_rect(form.hwnd)), (Edges{0, GetSystemMetrics(SM_CYCAPTION), 240, bar_top}));

    // A window that already lies between the two keeps its place.
    MoveWindow(form.hwnd, 20, 100, 80, 50, true);
    CreateMenuBar(form.hwnd, &menu);
    EXPECT_EQ(edges_of(screen_rect(form.hwnd)), (Edges{20, 100, 100, 150}));
}

TEST_F(Shell, TellsWhichKeysAreDown)
{
    press('W');
    then([] { EXPECT_EQ(std::pair(IsKeyDown('W'), IsKeyDown('S')), std::pair(1, 0)); });
    release('W');
    pump();
    EXPECT_FALSE(IsKeyDown('W'));
}

TEST_F(Shell, TheKeyboardHookSeesKeysOnlyWhileItIsInstalled)
{
    // The hook is a plain function pointer, so its lambda can capture nothing and needs a static
    // string.
    static std::string hooked;
    hooked.clear();
    const HOOKPROC hook = [](int, WPARAM message, LPARAM record) -> LRESULT {
        if (message == WM_KEYDOWN)
            hooked += reinterpret_cast<KBDLLHOOKSTRUCT*>(record)->vkCode;
        return 1;
    };

    for (const int key : {'A', 'B'}) {
        ASSERT_TRUE(HookKeyboard(GetModuleHandleW(nullptr), hook));
        tap(key);
        pump();
        UnhookKeyboard();
        tap('X');
        pump();
    }
    // Removing a hook that is already gone succeeds too.
    EXPECT_TRUE(UnhookKeyboard());
    EXPECT_EQ(hooked, "AB");
}

} // namespace
