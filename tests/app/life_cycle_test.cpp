/*
 * Takes the front end through starting, pausing, resuming and loading games, and checks that it
 * neither stalls, starts twice nor keeps resources. The tests line up steps that run() plays, and
 * they judge progress by total_cycles, by the sound queued so far or by what the probe cartridge
 * shows. A separate fixture loads games in turn and compares stack, heap and open files after a
 * few loads with the same figures after many. The last test needs no game and follows debug text
 * to its two destinations.
 */
#include "app/life_cycle.h"
#include "core/timing.h"
#include "lib/diag.h"
#include "sound/output.h"
#include "tests/app/front_end_fixture.h"

#include <malloc.h>

// Declared by hand for heap_in_use, which calls it only in builds with the address sanitizer.
// Elsewhere the name is never used, so nothing has to define it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

using LifeCycle = FrontEnd;

TEST_F(LifeCycle, WithoutACartridgeTheCommandsStartNothing)
{
    click(POINT{100, 200});
    tap({VK_SPACE, 'B', 'N'});
    for (const CMenu* item : {g_main_form.mitem_resume, g_main_form.mitem_load2, g_main_form.mitem_dir3})
        choose(item);
    tap({VK_F1, VK_RETURN, VK_ESCAPE});
    then([this] {
        EXPECT_TRUE(shows(u"Kestrel 2.4.0"));
        EXPECT_FALSE(IsFullScreen());
        EXPECT_EQ(g_config.screen_dir, 4);
    });
    run();
}

TEST_F(LifeCycle, LosingTheFocusOrTheSizePausesAndATapResumes)
{
    u32 paused_at = 0;
    start_first_cartridge();
    inject({.kind = InputEvent::FocusLost});
    wait_until([] { return !IsFullScreen(); });
    then([&] { paused_at = total_cycles; });
    tap('W');
    // Emulated time stands still during a pause, so an equal count shows that the key did not
    // resume the game.
    then([&] { EXPECT_EQ(total_cycles, paused_at); });
    click(g_main_form.st_1->hwnd);
    wait_for_game(0, 0);

    resize({240, 320});
    wait_until([] { return !IsFullScreen(); });
    click(POINT{120, 200});
    wait_for_game(0, 0);
    // The drawing surface must have taken the height of the resized window, not kept that of the
    // first start.
    then([] { EXPECT_EQ(g_direct_draw.GetHeight(), 320); });
    run();
}

TEST_F(LifeCycle, InputDuringTheEntryToFullScreenDoesNotEnterAgain)
{
    // Static, because the debug callback below captures nothing and can reach only objects with
    // static storage.
    static std::string reports;
    start_first_cartridge();
    pause();
    then([] {
        // Emptied right before the callback is installed, so that only text from the second entry
        // to full screen counts. The three clicks are posted, not sent: they wait in the queue
        // together, and two are still pending when the first is handled.
        reports.clear();
        g_debug_callback = [](const char* text) { return int(reports.append(text).size()); };
        for (int taps = 0; taps < 3; ++taps)
            PostMessageW(g_main_form.hwnd, WM_LBUTTONDOWN, 0, 0);
    });
    wait_for_game(0, 0);
    run();
    EXPECT_EQ(reports, "");
}

TEST_F(LifeCycle, MessagesAreServedWhileTheSurfaceCannotBeLocked)
{
    start_first_cartridge();
    then([] { EXPECT_TRUE(g_direct_draw.LockSurface()); });
    // One step writes the value and a later one reads it. Both lambdas copy their captures, so the
    // number is held through a shared pointer; a plain u32 would give each its own copy.
    const auto locked_at = std::make_shared<u32>();
    then([=] { *locked_at = total_cycles; });
    wait_until([=] { return total_cycles != *locked_at; });
    pause();
    resume();
    wait_for_game(0, 0);
    run();
}

TEST_F(LifeCycle, AFrameSkipOutOfRangeStillShowsFrames)
{
    g_config.frame_skip = -3;
    start_first_cartridge();
    run();
}

TEST_F(LifeCycle, SoundCanBeSwitchedOffInAPauseThatInterruptedTheWaitForTheDevice)
{
    // Two full rounds of the sound blocks. To get this far, each block has to be used again after
    // the device has finished with it.
    constexpr size_t TWO_ROUNDS = 2 * SOUND_BLOCK_COUNT * SOUND_BLOCK_BYTES;
    size_t queued = 0;
    g_config.sound_on = 1;
    start_first_cartridge();
    wait_until([this] { return sound_queued().size() >= TWO_ROUNDS; });
    pause();
    then([&] {
        g_config.sound_on = 0;
        // Measured in the same step that switches the sound off, while the game is paused, so
        // nothing can be queued in between.
        queued = sound_queued().size();
    });
    resume();
    wait_for_frames(3);
    then([&] { EXPECT_EQ(sound_queued().size(), queued); });
    run();
}

TEST_F(LifeCycle, AGameRunsWithoutAnAudioDevice)
{
    unplug_speaker();
    g_config.sound_on = 1;
    start_first_cartridge();
    wait_for_frames(2 * SOUND_BLOCK_COUNT);
    run();
}

// What the process holds while a game runs.
struct Footprint {
    // The address of a stack frame, kept for comparison and never read through. If each new game
    // ran inside the loop of the one before, it would move with every load.
    const void* stack;
    size_t heap;
    ptrdiff_t open_files;
};

size_t heap_in_use()
{
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts the bytes in use in the allocator's arenas and hblkhd those in blocks mapped
    // on their own. Large buffers may be in either, so both are added.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

class LoadAfterLoad : public FrontEnd {
protected:
    void expect_no_growth(int loads)
    {
        // The allocator's caches fill during the first few, and the script's own queue comes and goes.
        constexpr int LOADS_TO_SETTLE = 4;
        constexpr size_t HEAP_JITTER = 4 * KB;

        // The steps fill these by reference, which works because run() is called before this
        // function returns.
        Footprint first, last;
        load(LOADS_TO_SETTLE, first);
        load(loads, last);
        run();
        EXPECT_EQ(last.stack, first.stack);
        EXPECT_LE(last.heap, first.heap + HEAP_JITTER);
        EXPECT_EQ(last.open_files, first.open_files);
    }

private:
    // Each load scripts the next, so that the script itself stays short.
    void load(int times, Footprint& footprint)
    {
        // The two cartridges alternate: counting down from 4 opens 0, 1, 0, 1. Every chain ends
        // with times at 1, so the figures that remain in both footprints were taken with the same
        // cartridge loaded.
        open_cartridge(times % 2);
        wait_for_game(0, 0);
        then([&footprint] {
            const ptrdiff_t open_files =
                std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
            // Overwritten at each load, so the last one stands. Listing the directory opens a
            // descriptor of its own, which is counted in both footprints and cancels out.
            footprint = {__builtin_frame_address(0), heap_in_use(), open_files};
        });
        pause();
        if (times > 1)
            then([this, times, &footprint] { load(times - 1, footprint); });
    }
};

TEST_F(LoadAfterLoad, ANewGameKeepsNothingOfTheOldOne)
{
    expect_no_growth(10);
}

// This takes minutes, so it runs only with --gtest_also_run_disabled_tests.
TEST_F(LoadAfterLoad, DISABLED_NorDoesTheThousandth)
{
    expect_no_growth(1000);
}

TEST_F(LifeCycle, DebugTextGoesToTheLogViewerCutToWhatALineHoldsAndElseToStandardError)
{
    auto viewer = std::make_unique<CWnd>();
    viewer->PrepareCreate();
    viewer->SetText(u"[LOG window]");
    viewer->Create();
    const std::unique_ptr<CEditBox> log(NewControl<CEditBox>(*viewer));

    testing::internal::CaptureStderr();
    DebugPrintf("é%s", std::string(2000, 'x').c_str());
    std::u16string text(2048, 0);
    text.resize(log->GetText(text.data(), text.size()));
    // The é takes two bytes in UTF-8, so with 1021 letters and the closing null the line fills
    // 1024 bytes.
    EXPECT_EQ(text, u"é" + std::u16string(1021, 'x'));

    viewer.reset();
    DebugPrintf("é%s", std::string(2000, 'x').c_str());
    // No game is loaded, so the call fails its check and writes the assertion expected below.
    g_main_form.StatePath(1, nullptr);
    DebugPuts("two\r\nlines");
    // Each text is one line, with the place of the check in the source.
    const std::string output = testing::internal::GetCapturedStderr();
    const std::string head = "é" + std::string(1021, 'x') +
                             "\nassertion fail \"this->is_rom_loaded\" at file=app/mainform_game.cpp line=";
    // This also shows that the first text went to the viewer alone: a copy of it here would put a
    // second é line where the assertion is expected.
    ASSERT_TRUE(output.starts_with(head)) << output;
    const std::string rest = output.substr(head.size());
    // Skips the line number by its digits, so that edits to the checked source do not break the
    // test.
    const size_t digits = rest.find_first_not_of("0123456789");
    ASSERT_NE(digits, std::string::npos) << output;
    EXPECT_GT(digits, 0u) << output;
    // The carriage return and the line feed each become a space, which keeps the text on one line.
    EXPECT_EQ(rest.substr(digits), "\ntwo  lines\n");
}

} // namespace
