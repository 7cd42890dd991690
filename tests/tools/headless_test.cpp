// Runs the tool as its users do, in a folder that holds a copy of the key-logging cartridge.
#include "tests/carts/button_probe.h"
#include "tests/support/headless_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace {

// Each test gets its own folder with a fresh cartridge and no backup file, so whatever a later run
// in the same test finds was left by an earlier one.
class HeadlessTest : public HeadlessFixture {
protected:
    void SetUp() override { write_file(folder.file("game.gba"), read_file(TEST_CARTS "/key_logger.gba")); }

    // The start of the backup file: the keys of each frame, and 0xFF where nothing was written.
    Bytes key_log(size_t length) const
    {
        Bytes log = read_file(folder.file("game.sav"));
        // Cuts the log to the frames of interest, so that tests can compare it as a whole.
        log.resize(length);
        return log;
    }

    // Some code is translated, and the game is never held back for overloading the host.
    bool last_line_counts(u32 frames) const
    {
        // The search starts before the final newline, to find the one that ends the line above. If
        // there is only one line, `rfind` gives npos, and adding 1 makes it 0, the start of the
        // output.
        const std::string line = output.substr(output.rfind('\n', output.size() - 2) + 1);
        const std::string start = "frames=" + std::to_string(frames) + " seconds=";
        constexpr std::string_view TRANSLATED = " translated=";
        const size_t translated = line.find(TRANSLATED);
        // `atof` and `atoi` stop at the first character that is not part of the number, so the
        // rest of the line does no harm.
        return line.starts_with(start) && std::atof(line.c_str() + start.size()) > 0 &&
               translated != std::string::npos &&
               std::atoi(line.c_str() + translated + TRANSLATED.size()) > 0 && line.ends_with(" held=0\n");
    }
};

TEST_F(HeadlessTest, HoldsKeysFromTheirFramesAndKeepsTheBackupFile)
{
    // Keys hold until the next entry: 1 in frames 0 and 1, 0x90 in frames 2 to 4, none in frame 5.
    // The seventh byte is still unwritten.
    ASSERT_EQ(run("game.gba --frames 6 --keys 0:1,2:0x90,5:0"), 0) << errors;
    EXPECT_TRUE(last_line_counts(6)) << output;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(key_log(7), (Bytes{1, 1, 0x90, 0x90, 0x90, 0, 0xFF}));

    // The second run overwrites the first three entries with 0 and leaves the other three as they
    // were, which shows that the backup was loaded and not begun anew.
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
    // In whole numbers this is 250, a little short of full green.
    EXPECT_EQ(pixel(239, 0), (Bytes{0, 255 * 62 / 63, 0}));
    EXPECT_EQ(pixel(0, 159), (Bytes{0, 0, 255}));
    EXPECT_EQ(pixel(239, 159), (Bytes{0, 0, 0}));

    using namespace std::string_literals;
    const Bytes wav = read_file(folder.file("tone.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(&wav[0], &wav[4]), "RIFF");
    EXPECT_EQ(word_at(&wav[4]), wav.size() - 8);
    // The `s` suffix keeps the literal's full length; as a plain C string it would end at its
    // first zero byte.
    EXPECT_EQ(std::string(&wav[8], &wav[40]),
              "WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0data"s);
    EXPECT_EQ(word_at(&wav[40]), wav.size() - 44);

    const Samples left = read_sound("tone.wav", 0);
    const Samples right = read_sound("tone.wav", 1);
    // Thirty frames at about 59.7 a second last 0.502 s. The tone is on the left only, so the
    // right side must stay flat.
    EXPECT_NEAR(sounding_time(left), 0.5, 0.02);
    EXPECT_NEAR(pitch(left), 1024, 2);
    EXPECT_EQ(swing(right), 0);
}

namespace fs = std::filesystem;

// Parts of a WAV file that is too long to read whole.
Bytes bytes_of(const std::string& path, u64 offset, u32 size)
{
    Bytes bytes(size);
    std::ifstream file(path, std::ios::binary);
    file.seekg(offset).read(reinterpret_cast<char*>(bytes.data()), size);
    // A read that comes up short sets the stream's fail bit, so this also checks that all the
    // bytes were there.
    EXPECT_TRUE(file.good()) << path;
    return bytes;
}

// Checks the header's sizes against the file's own, and returns the size of the sound.
u32 wav_data_size(const std::string& path)
{
    const u64 size = fs::file_size(path);
    const Bytes header = bytes_of(path, 0, 44);
    EXPECT_EQ(word_at(&header[4]), size - 8);
    EXPECT_EQ(word_at(&header[40]), size - 44);
    return word_at(&header[40]);
}

// The left side of the last tenth of a second.
Samples last_of_left(const std::string& path)
{
    // A tenth of a second is 4410 pairs of four bytes, or 17640 bytes.
    constexpr u32 BYTES = 44100 / 10 * 4;
    const Bytes tail = bytes_of(path, fs::file_size(path) - BYTES, BYTES);
    Samples left;
    for (u32 at = 0; at < BYTES; at += 4)
        left.push_back(halfword_at(&tail[at]));
    return left;
}

// Plays the same game for one minute and then for thirty and compares the tool's peak memory. The
// sound's length and its closing pitch are checked too, so that a tool which dropped the sound
// could not pass.
TEST_F(HeadlessTest, NeedsNoMoreMemoryForHalfAnHourOfSoundThanForAMinute)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Half an hour of play takes five minutes under the sanitizers.";
#endif
    write_file(folder.file("probe.gba"), read_file(TEST_CARTS "/button_probe.gba"));
    // The game counts the presses of A in its backup memory, over both runs.
    const auto play = [&](u32 minutes, u8 score) {
        const u32 frames = minutes * 60 * 60; // near enough: the console shows 59.7 a second
        // A is down for frame 10 alone, one press a run. The backup carries the count over, hence
        // a score of 1 and then 2.
        EXPECT_EQ(run("probe.gba --keys 10:1,11:0 --sound probe.wav --frames " + std::to_string(frames)), 0)
            << errors;

        // A frame is 228 lines of 1232 cycles, at 2^24 cycles a second; the last block may be unfinished.
        const double seconds = frames * 228.0 * 1232 / (1 << 24);
        const double bytes = seconds * 44100 * 4;
        // For one minute, 3600 frames last 60.27 s and make about 10.6 MB. The tolerance of 738
        // pairs is about one frame of sound, 44100 / 59.7.
        EXPECT_NEAR(wav_data_size(folder.file("probe.wav")), bytes, 738 * 4) << minutes << " minutes";
        EXPECT_NEAR(pitch(last_of_left(folder.file("probe.wav"))), PROBE_TONE_HZ, 5) << minutes << " minutes";
        EXPECT_EQ(read_file(folder.file("probe.sav"))[0], score);
        return peak_memory;
    };
    const u64 minute = play(1, 1);
    const u64 half_hour = play(30, 2);
    // Half an hour of sound is about 319 MB, so a tool that kept it in memory would be far beyond
    // these 20 MB.
    EXPECT_LT(std::fabs(double(half_hour) - double(minute)), 20e6) << minute << " bytes, then " << half_hour;
}

TEST_F(HeadlessTest, AFullDiskLeavesTheOldSoundAndNothingElseButStillKeepsTheBackup)
{
    write_text(folder.file("tone.wav"), "the last run's sound");
    // Ignoring the signal makes a write past the limit fail with an error instead of killing the
    // tool, and the setting survives `exec`. Two seconds of sound, about 354 KB, pass the limit,
    // while the backup must still be written.
    EXPECT_EQ(run("game.gba --frames 120 --keys 0:7 --sound tone.wav", "trap '' XFSZ; ulimit -f 200"), 2);
    EXPECT_NE(errors.find("tone.wav: File too large"), errors.npos) << errors;
    EXPECT_TRUE(last_line_counts(120)) << output;
    EXPECT_EQ(read_text(folder.file("tone.wav")), "the last run's sound");
    EXPECT_EQ(key_log(121), [] {
        // Parentheses make 120 entries of 7; braces would make two entries, 120 and 7.
        Bytes log(120, 7);
        log.push_back(0xFF);
        return log;
    }());
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        files.insert(entry.path().filename());
    // The exact list shows that no half-written sound is left under another name. `output` and
    // `errors` come from the fixture itself.
    EXPECT_EQ(files, (std::set<std::string>{"errors", "game.gba", "game.sav", "output", "tone.wav"}));
}

TEST_F(HeadlessTest, GoesOnFromASavedStateAfterTheFirstFrame)
{
    ASSERT_EQ(run("game.gba --frames 4 --keys 0:1 --save-state slot"), 0) << errors;
    ASSERT_EQ(run("game.gba --frames 3 --keys 0:2 --load-state slot"), 0) << errors;
    // The second run's first frame writes 2 over entry 0 before the state is loaded. The game then
    // goes on at entry 4 and adds two more. Entry 0 keeps its 2, so loading the state does not
    // bring back the old backup.
    EXPECT_EQ(key_log(7), (Bytes{2, 1, 1, 1, 2, 2, 0xFF}));
}

TEST_F(HeadlessTest, BadJumpEndsTheRunAndKeepsTheBackupFile)
{
    // The jump comes in frame 2, after its key was logged: the log has three entries, but only two
    // frames count as finished. A log entry is one byte, so 0x201 is kept as 1.
    EXPECT_EQ(run("game.gba --frames 100 --keys 2:0x201"), 3) << errors;
    EXPECT_TRUE(output.starts_with("bad jump 4000000 ")) << output;
    EXPECT_TRUE(last_line_counts(2)) << output;
    EXPECT_EQ(key_log(4), (Bytes{0, 0, 1, 0xFF}));
}

TEST_F(HeadlessTest, SaysWhatItRefuses)
{
    write_text(folder.file("short"), "too short for a cartridge or a state");
    // Each case must end with status 2 and name its trouble in the error stream. The console has
    // ten keys, so 0x400 is the first value out of range.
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
        // Searching anywhere in the errors leaves the rest of the wording free to change.
        EXPECT_NE(errors.find(complaint), errors.npos) << arguments << " gave " << errors;
    }
}

} // namespace
