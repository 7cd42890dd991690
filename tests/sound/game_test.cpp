// A game's sound as its player hears it: the menu cartridge run through kestrel-headless.
#include "sound/sound.h"
#include "tests/carts/menu_and_clock.h"
#include "tests/support/headless_fixture.h"

#include <utility>

namespace {

using MenuGame = HeadlessFixture;

// The times at which the sound starts and stops, in seconds. A gap shorter than `gap` does not count.
std::vector<std::pair<double, double>> sounding_runs(SampleSpan samples, double gap = 0.002)
{
    std::vector<std::pair<double, double>> runs;
    const double frame = 1.0 / sound_rate;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0)
            continue;
        const double time = i * frame;
        if (runs.empty() || time - runs.back().second > gap)
            runs.push_back({time, time});
        runs.back().second = time + frame;
    }
    return runs;
}

TEST_F(MenuGame, BeepsFromBeforeTheSoundIsOnStaySilentAndAReplayedNoteEnds)
{
    write_file(folder.file("menu.gba"), read_file(TEST_CARTS "/menu_and_clock.gba"));
    ASSERT_EQ(run("menu.gba --frames 240 --picture menu.ppm --sound menu.wav"), 0) << errors;

    // Nothing before the first note; it runs out, and the replay plays the whole length once.
    const auto runs = sounding_runs(read_sound("menu.wav", 0));
    ASSERT_EQ(runs.size(), 2u);
    const double tick = 1 / 256.0;
    EXPECT_NEAR(runs[0].second - runs[0].first, MENU_NOTE_TICKS * tick, tick);
    EXPECT_NEAR(runs[1].second - runs[1].first, 64 * tick, tick);
    EXPECT_NEAR(runs[1].first - runs[0].first, NOTE_GAP_FRAMES * CYCLES_PER_FRAME / double(CYCLES_PER_SECOND),
                0.001);

    // 60 frames are 16,853,760 cycles: 257 overflows of timer 0, and every fourth of them counts once.
    const std::string header = "P6\n240 160\n255\n";
    const std::string picture = read_text(folder.file("menu.ppm"));
    ASSERT_EQ(picture.size(), header.size() + 240 * 160 * 3);
    int lit = 0;
    for (int x = 0; x < 240; ++x)
        lit += picture[header.size() + 3 * x] != 0;
    EXPECT_EQ(lit, 257 / 4);
}

} // namespace
