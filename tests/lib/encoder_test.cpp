#include "lib/encoder.h"

#include "tests/lib/streams.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Converters, CarryCharactersOfEveryLengthBothWays)
{
    // Once for the converters' local buffer, and often enough for the allocated one.
    for (const int repeats : {1, 200}) {
        std::string narrow;
        std::u16string wide;
        for (int i = 0; i < repeats; ++i) {
            narrow += "ポケット é 🎮.gba";
            wide += u"ポケット é 🎮.gba";
        }
        CMem text;
        text.Malloc(10000);
        text.StrCpy(narrow.c_str());
        EXPECT_TRUE(GbToUnicodeInPlace(&text));
        EXPECT_EQ(content_of(text), terminated(wide));
        EXPECT_TRUE(UnicodeToGbInPlace(&text));
        EXPECT_EQ(content_of(text), terminated(narrow));
    }
}

TEST(Converters, DropZerosAndKeepWhatFollowsAMalformedCharacter)
{
    CTextBuffer out;
    FixedStream narrow("a\0\xE3-\xFF\xC3\xA9\xC3"s);
    GbToUnicode(&narrow, &out);
    EXPECT_EQ(content_of(out), terminated(u"a\uFFFD-\uFFFDé\uFFFD"));

    FixedStream wide(terminated(u"\xD83C-\xDFAE") + "z");
    UnicodeToGb(&wide, &out);
    EXPECT_EQ(content_of(out), terminated("\uFFFD-\uFFFDz"));
}

TEST(Converters, FailWhenTheResultAndItsTerminatorDoNotFit)
{
    CTextBuffer text;
    text.StrCpy(std::string(1023, 'x').c_str());
    EXPECT_TRUE(GbToUnicodeInPlace(&text));
    EXPECT_EQ(content_of(text), terminated(std::u16string(1023, u'x')));

    text.StrCpy(std::string(1024, 'x').c_str());
    EXPECT_FALSE(GbToUnicodeInPlace(&text));
    EXPECT_EQ(text.TextW(), std::u16string(1024, u'x'));

    FixedStream growing(terminated(u"ポケ"));
    EXPECT_FALSE(UnicodeToGbInPlace(&growing));
}

TEST(Converters, TakeSingleCharacters)
{
    char letter[3] = {'\xC3', '\xA9', '?'};
    EXPECT_EQ(GbCharToUnicode(letter), u'é');
    char bytes[4] = {'?', '?', '?', '?'};
    UnicodeCharToGb(u'ポ', bytes);
    EXPECT_STREQ(bytes, "ポ");
    UnicodeCharToGb(u'a', bytes);
    EXPECT_STREQ(bytes, "a");
}

TEST(PathParts, AreJoinedOnlyWhereBothArePresent)
{
    constexpr int FOLDER = PATH_PART_FOLDER, NAME = PATH_PART_NAME, EXTENSION = PATH_PART_EXTENSION;
    const std::string game = "\\Storage Card\\roms\\Game.ver.gba";
    const struct {
        std::string path;
        int parts;
        std::string expected;
    } cases[] = {
        {game, FOLDER | NAME, "\\Storage Card\\roms\\Game.ver"},
        {game, NAME, "Game.ver"},
        {game, EXTENSION, "gba"},
        {game, NAME | EXTENSION, "Game.ver.gba"},
        {game, FOLDER, "\\Storage Card\\roms"},
        {game, FOLDER | NAME | EXTENSION, game},
        {"a/b.c", FOLDER | NAME, "a/b"},
        {"b.c", FOLDER | NAME, "b"},
        {"\\game.gba", FOLDER | NAME, "game"},
        {"/game.gba", FOLDER | NAME, "/game"},
        {"/game.gba", NAME, "game"},
        {"/dir.x/file", EXTENSION, ""},
        {"/dir.x/file", NAME | EXTENSION, "file"},
        {"file.", NAME | EXTENSION, "file."},
        {"", NAME, ""},
        {std::string(260, 'x'), NAME, std::string(260, 'x')},
        {std::string(261, 'x'), NAME, ""},
    };
    CTextBuffer out;
    for (const auto& [path, parts, expected] : cases) {
        EXPECT_TRUE(GetPathPart(path.c_str(), &out, parts));
        EXPECT_EQ(content_of(out), terminated(expected)) << path << ", parts " << parts;
    }
}

} // namespace
