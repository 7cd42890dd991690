/*
 * Fills a full-screen surface with one colour at a time and reads pixels back from the screen.
 * Each test takes its surface with take_screen and shows frames through show_frame. The fixture's
 * destructor releases the surface unless the test has already done so.
 */
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "tests/platform/form_fixture.h"

#include <utility>

namespace {

using Display = FormFixture;

constexpr Pixel GREEN = 0x07E0;
constexpr Pixel WHITE = 0xFFFF;

TEST_F(Display, TheSurfaceCoversTheScreenFromUnlockUntilRelease)
{
    take_screen();
    show_frame(GREEN);
    EXPECT_EQ(pixel(0, 0), GREEN);
    EXPECT_EQ(pixel(719, 479), GREEN);

    const int frames = frames_shown();
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(frames_shown(), frames);

    // The member is cleared as the surface is released, or the fixture's destructor would release
    // it a second time.
    std::exchange(surface, nullptr)->Release();
    pump();
    EXPECT_EQ(pixel(360, 240), WHITE);
}

TEST_F(Display, ASurfaceKeepsItsSizeWhenTheScreenChanges)
{
    take_screen();
    resize({300, 600});
    pump();
    show_frame(GREEN);
    // The surface keeps its 480 rows, so row 479 is its last and row 480 of the taller screen
    // stays black.
    EXPECT_EQ(pixel(299, 479), GREEN);
    EXPECT_EQ(pixel(299, 480), 0);
}

TEST_F(Display, AMessageBoxShowsOverTheSurfaceAndLeavesNoTrace)
{
    take_screen();
    show_frame(GREEN);
    // Queued before the call, because MessageBoxW does not return until the Return key that
    // follows has dismissed the box.
    then([&] { EXPECT_TRUE(shows(u"Stopped")); });
    tap(VK_RETURN);
    MessageBoxW(form, u"Stopped", nullptr, MB_OK);
    pump();
    EXPECT_EQ(pixel(360, 240), GREEN);
}

TEST_F(Display, WithoutSoundFramesComeNoFasterThanTheConsoles)
{
    const DWORD start = timeGetTime();
    take_screen();
    for (int frame = 0; frame < 30; frame++)
        show_frame(GREEN);
    // Thirty frames at 59.73 a second take at least 502 ms.
    EXPECT_GE(timeGetTime() - start, DWORD(30 * 1000 / 59.73));
}

} // namespace
