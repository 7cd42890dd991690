/*
 * Plays the whole application inside the test process: the constructor starts it in a scratch
 * folder and the destructor shuts it down. The helpers in between do not act when called. They
 * queue steps, which run() then plays while it pumps messages, so a test queues what it wants
 * first and calls run() after that.
 */
#include "tests/app/front_end_fixture.h"

#include "app/life_cycle.h"
#include "cpu/guest_state.h"
#include "lib/diag.h"
#include "lib/winmisc.h"
#include "platform/code_page.h"

#include <memory>

FrontEnd::FrontEnd()
{
    for (const char* name : {"first.gba", "second.gba"})
        std::filesystem::copy_file(TEST_CARTS "/button_probe.gba", folder.file(name));
    std::filesystem::current_path(folder.path());
    // Each test starts from the defaults, and what it writes goes with its folder.
    g_main_form.settings_folder = to_utf16(folder.path());
    StartUp();
}

FrontEnd::~FrontEnd()
{
    LeaveFullScreen();
    ShutDown();
    // Members are destroyed after this body, so the working directory moves back while the scratch
    // folder still exists.
    std::filesystem::current_path(old_folder);
}

void FrontEnd::choose(const CMenu* item)
{
    then([id = item->id] { PostMessageW(g_main_form.hwnd, WM_COMMAND, id, 0); });
}

// Positions count from 0, so 1 presses Down once and picks "second.gba".
void FrontEnd::open_cartridge(int position_in_folder)
{
    tap({VK_F1, VK_RETURN});
    for (int step = 0; step < position_in_folder; ++step)
        tap(VK_DOWN);
    tap(VK_RETURN);
}

void FrontEnd::start_first_cartridge()
{
    open_cartridge(0);
    wait_for_game(0, 0);
}

void FrontEnd::pause()
{
    tap(VK_SPACE);
    wait_until([this] { return !IsFullScreen() && shows(u"Menu"); });
}

void FrontEnd::resume()
{
    tap(VK_SPACE);
    wait_until(IsFullScreen);
}

void FrontEnd::touch(ScreenButton button)
{
    CScreenPad pad;
    pad.Layout(DIR_UPRIGHT, DEFAULT_SCREEN_SIZE.width, DEFAULT_SCREEN_SIZE.height);
    const RECT& r = pad.buttons[button];
    inject({.kind = InputEvent::LeftDown, .point = {(r.left + r.right) / 2, (r.top + r.bottom) / 2}});
}

void FrontEnd::lift()
{
    inject({.kind = InputEvent::LeftUp,
            .point = {DEFAULT_SCREEN_SIZE.width / 2, DEFAULT_SCREEN_SIZE.height / 2}});
}

void FrontEnd::wait_for_game(u32 keys, u32 score)
{
    wait_until([=, this] {
        const POINT screen{g_direct_draw.GetWidth(), g_direct_draw.GetHeight()};
        const auto screen_pixel = [this](int x, int y) { return pixel(x, y); };
        return IsFullScreen() && ReadProbe(screen_pixel, screen, 1) == ProbeView{keys, score};
    });
}

// The target is set when the first step is played, not when it is queued: with 100 frames shown by
// then and a count of 5, the wait ends at 105. The two steps share the number through the pointer,
// as each lambda has its own copies and outlives this call.
void FrontEnd::wait_for_frames(int count)
{
    const auto last = std::make_shared<int>();
    then([=, this] { *last = frames_shown() + count; });
    wait_until([=, this] { return frames_shown() >= *last; });
}

void FrontEnd::expect_message(const std::string& words, int key)
{
    wait_until([=, this] { return screen_text().find(words) != std::string::npos; });
    tap(key);
}

void FrontEnd::run()
{
    // Queued last, so it ends the loop after the test's own steps.
    then([] {
        guest_end();
        StopMessageLoop();
    });
    pump([] {
        PumpMessages();
        g_main_form.RunDueGames();
    });
}
