// Runs the tool as its users do, in a folder that holds a copy of the key-logging cartridge.
#include "tests/support/headless_fixture.h"

#include <cstdlib>

namespace {

class HeadlessTest : public HeadlessFixture {
protected:
    void SetUp() override { write_file(folder.file("game.gba"), read_file(TEST_CARTS "/key_logger.gba")); }

    // The start of the backup file: the keys of each frame, and 0xFF where nothing was written.
    Bytes key_log(size_t length) const
    {
        Bytes log = read_file(folder.file("game.sav"));
        log.resize(length);
        return log;
    }

    // The game is never held back for overloading the host.
    bool last_line_counts(u32 frames) const
    {
        const std::string line = output.substr(output.rfind('\n', output.size() - 2) + 1);
        const std::string start = "frames=" + std::to_string(frames) + " seconds=";
        return line.starts_with(start) && std::atof(line.c_str() + start.size()) > 0 &&
               line.ends_with(" held=0\n");
    }
};

TEST_F(HeadlessTest, HoldsKeysFromTheirFramesAndKeepsTheBackupFile)
{
    ASSERT_EQ(run("game.gba --frames 6 --keys 0:1,2:0x90,5:0"), 0) << errors;
    EXPECT_TRUE(last_line_counts(6)) << output;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(key_log(7), (Bytes{1, 1, 0x90, 0x90, 0x90, 0, 0xFF}));

    ASSERT_EQ(run("--frames 3 game.gba"), 0) << errors;
    EXPECT_EQ(key_log(7), (Bytes{0, 0, 0, 0x90, 0x90, 0, 0xFF}));
}

TEST_F(HeadlessTest, WritesThePictureAndTheSound)
{
    ASSERT_EQ(run("game.gba --frames 30 --picture shot.ppm --sound tone.wav"), 0) << errors;

    const std::string header = "P6\n240 160\n255\n";
    const std::string picture = read_text(folder.file("shot.ppm"));
    ASSERT_TRUE(picture.starts_with(header));
    ASSERT_EQ(picture.size(), header.size() + 240 * 160 * 3);
    const auto pixel = [&](int x, int y) {
        const auto start = picture.begin() + header.size() + (y * 240 + x) * 3;
        return Bytes(start, start + 3);
    };
    EXPECT_EQ(pixel(0, 0), (Bytes{255, 0, 0}));
    EXPECT_EQ(pixel(239, 0), (Bytes{0, 255 * 62 / 63, 0}));
    EXPECT_EQ(pixel(0, 159), (Bytes{0, 0, 255}));
    EXPECT_EQ(pixel(239, 159), (Bytes{0, 0, 0}));

    using namespace std::string_literals;
    const Bytes wav = read_file(folder.file("tone.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(&wav[0], &wav[4]), "RIFF");
    EXPECT_EQ(word_at(&wav[4]), wav.size() - 8);
    EXPECT_EQ(std::string(&wav[8], &wav[40]),
              "WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0data"s);
    EXPECT_EQ(word_at(&wav[40]), wav.size() - 44);

    const Samples left = read_sound("tone.wav", 0);
    const Samples right = read_sound("tone.wav", 1);
    EXPECT_NEAR(sounding_time(left), 0.5, 0.02);
    EXPECT_NEAR(pitch(left), 1024, 2);
    EXPECT_EQ(swing(right), 0);
}

TEST_F(HeadlessTest, GoesOnFromASavedStateAfterTheFirstFrame)
{
    ASSERT_EQ(run("game.gba --frames 4 --keys 0:1 --save-state slot"), 0) << errors;
    ASSERT_EQ(run("game.gba --frames 3 --keys 0:2 --load-state slot"), 0) << errors;
    EXPECT_EQ(key_log(7), (Bytes{2, 1, 1, 1, 2, 2, 0xFF}));
}

TEST_F(HeadlessTest, BadJumpEndsTheRunAndKeepsTheBackupFile)
{
    EXPECT_EQ(run("game.gba --frames 100 --keys 2:0x201"), 3) << errors;
    EXPECT_TRUE(output.starts_with("bad jump 4000000 ")) << output;
    EXPECT_TRUE(last_line_counts(2)) << output;
    EXPECT_EQ(key_log(4), (Bytes{0, 0, 1, 0xFF}));
}

TEST_F(HeadlessTest, SaysWhatItRefuses)
{
    write_text(folder.file("short"), "too short for a cartridge or a state");
    const struct {
        const char* arguments;
        const char* complaint;
    } cases[] = {
        {"", "usage:"},
        {"game.gba", "--frames is missing"},
        {"game.gba --frames", "--frames needs"},
        {"game.gba --frames 2x", "--frames needs"},
        {"game.gba --frames 1 --keys 1:0x400", "--keys needs"},
        {"game.gba --frames 1 --keys 1:1,", "--keys needs"},
        {"game.gba --frames 1 --fast", "unknown option --fast"},
        {"game.gba short --frames 1", "more than one cartridge"},
        {"short --frames 1", "short: "},
        {"game.gba --frames 2 --load-state short", "short: "},
        {"game.gba --frames 1 --picture nowhere/shot", "nowhere/shot: "},
        {"game.gba --frames 1 --sound nowhere/tone", "nowhere/tone: "},
        {"game.gba --frames 1 --save-state nowhere/slot", "nowhere/slot: "},
    };
    for (const auto [arguments, complaint] : cases) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_NE(errors.find(complaint), errors.npos) << arguments << " gave " << errors;
    }
}

} // namespace
