/*
 * Checks how the settings file is read and written, from its default text to hand edits, odd
 * values and failures. Loaded and Saved use the same path in a scratch folder, so each replaces
 * what the other left there, and a test that calls both makes a round trip.
 */
#include "app/gbaconfig.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ConfigFile : public testing::Test {
protected:
    CGbaConfig Loaded(std::string_view text)
    {
        write_text(path, text);
        CGbaConfig config;
        EXPECT_TRUE(config.LoadConfig(path.c_str()));
        return config;
    }

    std::string Saved(const CGbaConfig& config)
    {
        EXPECT_TRUE(config.SaveConfig(path.c_str(), failure)) << failure;
        return read_text(path);
    }

    TempDir folder;
    std::string path = folder.file("kestrel.ini");
    std::string failure;
};

TEST_F(ConfigFile, HoldsTheDefaultsAsTwentyThreeLines)
{
    EXPECT_EQ(Saved({}), "screen_dir=1\r\nshow_screen_pad=1\r\nvk_up=87\r\nvk_down=83\r\nvk_left=65\r\n"
                         "vk_right=68\r\nvk_a=79\r\nvk_b=73\r\nvk_l=75\r\nvk_r=76\r\nvk_select=8\r\n"
                         "vk_start=13\r\nvk_save1=66\r\nvk_load1=78\r\nauto_a=0\r\nauto_b=0\r\n"
                         "frame_skip=0\r\nvk_switch=32\r\nscale=1\r\ndelay_per_frame=0\r\nuse_2xsai=0\r\n"
                         "use_kb_hook=0\r\nsound_on=0\r\n");
}

TEST_F(ConfigFile, EveryKeyHasAFieldOfItsOwn)
{
    const std::string defaults = Saved({});
    const CGbaConfig standard;
    // One value is changed at a time, always in a fresh copy of the defaults: "screen_dir=1"
    // becomes "screen_dir=-71", and "vk_up=87" becomes "vk_up=-787". If a key were ignored, shared
    // its field with another, or were left out by Copy or IsDifferent, one of the checks would
    // fail.
    for (size_t at = defaults.find('='); at != std::string::npos; at = defaults.find('=', at + 1)) {
        const std::string edited = std::string(defaults).insert(at + 1, "-7");
        const CGbaConfig config = Loaded(edited);
        EXPECT_TRUE(config.IsDifferent(&standard)) << edited;

        CGbaConfig copy;
        copy.Copy(&config);
        EXPECT_FALSE(copy.IsDifferent(&config));
        EXPECT_EQ(Saved(copy), edited);
    }
}

TEST_F(ConfigFile, MayBeWrittenByHand)
{
    // Case, spaces and a colon for the equals sign do not matter. Of two lines for one key the
    // first counts, a word in place of a number gives 0, and a key that is absent keeps its
    // default.
    const CGbaConfig config =
        Loaded("a note\n  SCALE = 3\nvk_left=1\nvk_l: 2\nframe_skip=4\nframe_skip=5\nvk_a=none\nsound_on=1");
    EXPECT_EQ(config.scale, 3);
    EXPECT_EQ(config.vk_left, 1);
    EXPECT_EQ(config.vk_l, 2);
    EXPECT_EQ(config.frame_skip, 4);
    EXPECT_EQ(config.vk_a, 0);
    EXPECT_EQ(config.sound_on, 1);
    EXPECT_EQ(config.vk_up, 'W');
}

TEST_F(ConfigFile, ValuesOutOfRangeWorkAsTheDefaults)
{
    // The fallback is applied by FrameSkip() and Direction(), not on loading: the round trip above
    // keeps even -71 in the file. A frame skip of 10 still counts, and 11 gives 0. A direction of
    // 3 gives 1, although 2 and 4 are accepted.
    for (const auto& [stored, effective] : {std::pair{-1, 0}, {0, 0}, {10, 10}, {11, 0}})
        EXPECT_EQ(Loaded("frame_skip=" + std::to_string(stored)).FrameSkip(), effective) << stored;
    for (const auto& [stored, effective] : {std::pair{-2, 1}, {0, 1}, {2, 2}, {3, 1}, {4, 4}, {6, 1}})
        EXPECT_EQ(Loaded("screen_dir=" + std::to_string(stored)).Direction(), effective) << stored;
}

TEST_F(ConfigFile, IsReplacedAndNeverRewrittenInPlace)
{
    write_text(path, "old");
    // Both names refer to the same file, so writing in place would change the witness too. Putting
    // a new file under the first name leaves "old" under the second.
    std::filesystem::create_hard_link(path, folder.file("witness"));
    EXPECT_NE(Saved({}), "old");
    EXPECT_EQ(read_text(folder.file("witness")), "old");
}

TEST_F(ConfigFile, FailuresAreReturned)
{
    // The parent folder does not exist, so neither reading nor creating the file can succeed.
    const std::string unreachable = folder.file("missing/kestrel.ini");
    CGbaConfig config;
    EXPECT_FALSE(config.LoadConfig(unreachable.c_str()));
    EXPECT_FALSE(config.SaveConfig(unreachable.c_str(), failure));
    EXPECT_TRUE(failure.starts_with(unreachable)) << failure;
}

} // namespace
