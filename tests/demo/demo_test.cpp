// Plays the demo cartridge through the headless runner.
#include "tests/support/headless_fixture.h"

#include <algorithm>
#include <complex>
#include <numbers>

namespace {

class DemoTest : public HeadlessFixture {
protected:
    void SetUp() override { write_file(folder.file("demo.gba"), read_file(DEMO_CARTRIDGE)); }

    Bytes last_picture(const std::string& arguments)
    {
        EXPECT_EQ(run("demo.gba --picture last.ppm " + arguments), 0) << output << errors;
        EXPECT_TRUE(output.ends_with(" held=0\n")) << output;
        return read_file(folder.file("last.ppm"));
    }
};

// The amplitude of one frequency in a mixture.
double amplitude_at(SampleSpan samples, double hertz)
{
    const std::complex step = std::polar(1.0, 2 * std::numbers::pi * hertz / 44100);
    std::complex<double> sum;
    for (const s16 sample : samples)
        sum = sum * step + double(sample);
    return 2 * std::abs(sum) / samples.size();
}

// Start, then a climbing turn to the right and a dash to the left. A resumed run has one frame to itself
// before the state is loaded, so its frame 1 is the unbroken run's frame 150.
TEST_F(DemoTest, AResumedRunEndsInTheSamePictureAsTheUnbrokenOne)
{
    const Bytes unbroken = last_picture("--frames 240 --keys 20:8,22:0,135:0x50,170:0x21");
    const Bytes half_way = last_picture("--frames 150 --keys 20:8,22:0,135:0x50 --save-state slot");
    const Bytes resumed = last_picture("--frames 91 --keys 0:0x50,21:0x21 --load-state slot");
    const Bytes unsteered = last_picture("--frames 91 --load-state slot");

    EXPECT_TRUE(resumed == unbroken);
    EXPECT_FALSE(half_way == unbroken);
    EXPECT_FALSE(unsteered == unbroken);
}

// The first two rings lie straight ahead, and score 10 and 20. The bird then circles until night falls.
TEST_F(DemoTest, TheBestScoreIsSavedAndShownOnTheNextTitle)
{
    const Bytes first_title = last_picture("--frames 20");

    last_picture("--frames 1480 --keys 20:8,22:0,245:0x20");
    const Bytes backup = read_file(folder.file("demo.sav"));
    ASSERT_EQ(backup.size(), 32 * KB);
    EXPECT_EQ(word_at(backup.data()), 30u);

    EXPECT_FALSE(last_picture("--frames 20") == first_title);
}

TEST_F(DemoTest, TheTuneOpensOnAAndTheKestrelCriesAtTheStart)
{
    ASSERT_EQ(run("demo.gba --frames 60 --sound title.wav"), 0) << errors;
    ASSERT_EQ(run("demo.gba --frames 60 --sound start.wav --keys 30:8"), 0) << errors;
    const Samples title = read_sound("title.wav", 0);
    const Samples start = read_sound("start.wav", 0);
    ASSERT_EQ(title.size(), start.size());

    const SampleSpan first_note = between(title, 0.2, 0.5);
    EXPECT_GT(amplitude_at(first_note, 440), 5 * amplitude_at(first_note, 415));

    // The music is the same in both.
    Samples cry(start.size());
    std::ranges::transform(start, title, cry.begin(), std::minus());
    EXPECT_EQ(swing(between(cry, 0, 0.5)), 0);
    const SampleSpan top_of_first_call = between(cry, 0.58, 0.6);
    EXPECT_GT(amplitude_at(top_of_first_call, 1900), 3000);
}

} // namespace
