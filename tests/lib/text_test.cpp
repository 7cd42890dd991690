/*
 * Checks how streams are read as words, lines, keys and list items, and how narrow and wide
 * strings are compared, copied and formatted in them. Most inputs are FixedStreams with no spare
 * byte, so reading or writing past the end shows at once. read_all runs one reader from the start
 * of a stream until it returns 0, which lets several readers be compared on the same text.
 */
#include "lib/filebase.h"

#include "tests/lib/reports.h"
#include "tests/lib/streams.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::string_literals;

// What repeated calls of a reader yield before it returns 0.
Texts read_all(CFileBase& text, int (CFileBase::*reader)(CFileBase*))
{
    Texts pieces;
    CTextBuffer piece;
    text.Seek(0);
    // An empty line must therefore give a result other than 0, or the reading would stop there.
    while ((text.*reader)(&piece))
        pieces.push_back(piece.Text());
    return pieces;
}

TEST(Tokens, AreRunsOfLettersOrSingleSplitCharacters)
{
    // The é is two bytes above 127. Neither is a split character, so the letter stays whole.
    FixedStream text("vk_up= 87\r\n[é]x");
    EXPECT_EQ(read_all(text, &CFileBase::ReadWord),
              (Texts{"vk_up", "=", " ", "87", "\r", "\n", "[", "é", "]", "x"}));
    EXPECT_EQ(read_all(text, &CFileBase::SkipAndReadWord), (Texts{"vk_up", "=", "87", "[", "é", "]", "x"}));
    EXPECT_EQ(read_all(text, &CFileBase::ReadNonSplitWord), (Texts{"vk_up", "87", "é", "x"}));

    // This replaces the whole set: blanks, line ends and the equals sign now count as letters, and
    // only _ and 8 split.
    text.SetSplitChars("_8");
    EXPECT_EQ(read_all(text, &CFileBase::ReadNonSplitWord), (Texts{"vk", "up= ", "7\r\n[é]x"}));
    text.SetDefaultSplitChars();
    for (int c = 1; c < 256; ++c)
        EXPECT_EQ(text.IsSplitChar(c), (ispunct(c) && c != '_' && c != '`') || CFileBase::IsEmptyChar(c))
            << c;
}

TEST(Tokens, EndAtAZeroByte)
{
    // The suffix s keeps the inner zero in the string. The second read stops at that zero, empties
    // the word and steps over it, so the third read finds "cd".
    FixedStream text("ab\0cd"s);
    CTextBuffer word;
    EXPECT_EQ(text.ReadWord(&word), 2);
    EXPECT_EQ(text.ReadWord(&word), 0);
    EXPECT_EQ(content_of(word), terminated(""));
    EXPECT_EQ(text.ReadWord(&word), 2);
}

TEST(Lines, LoseEveryCarriageReturnAndNeedNoLastLineFeed)
{
    FixedStream text("a\rb\r\n\nc");
    EXPECT_EQ(read_all(text, &CFileBase::ReadLine), (Texts{"ab", "", "c"}));
    FixedStream one_line_feed("\n");
    EXPECT_EQ(read_all(one_line_feed, &CFileBase::ReadLine), Texts{""});
}

TEST(Keys, MatchAWholeFirstWordInAnyCaseBeforeAColonOrEqualsSign)
{
    // No value means that the key is not found, while "" is a key with nothing after its sign.
    // Blanks before a value are dropped and those behind it kept, and the first matching line
    // wins. The sign must stand on the same line as the key.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"vk_up=87", "87"},
        {" \tVK_UP :  87 \r\n", "87 "},
        {"vk_upx=1\nmy_vk_up=2\nvk=3\n\nvk_up = a=b\nvk_up=5", "a=b"},
        {"vk_up=\nother=1", ""},
        {"vk_up 87", {}},
        {"vk_up,87", {}},
        {"vk_up\n=87", {}},
        {"other=vk_up=87", {}},
        {"\0vk_up=87"s, {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        CTextBuffer value;
        value.StrCpy("stale");
        EXPECT_EQ(FixedStream(text).GetKeyValue("vk_up", &value), expected.has_value());
        EXPECT_EQ(value.Text(), expected.value_or(""));
        // A value that was found has at least its terminating zero in the size. A missing key
        // leaves size 0, even though the buffer held "stale" before.
        EXPECT_EQ(value.GetSize() > 0, expected.has_value());
    }
}

TEST(Keys, OverlongLinesAndValuesAreCutAndTerminated)
{
    FixedStream text(std::string(5000, 'w') + "\nx " + std::string(5000, 'w') +
                     "\nlong=" + std::string(5000, '7') + "\nx=1");
    CTextBuffer value;
    // The second line begins with the word x but has no sign after it, so the search goes on to
    // the last line.
    ASSERT_TRUE(text.GetKeyValue("x", &value));
    EXPECT_STREQ(value.Text(), "1");
    ASSERT_TRUE(text.GetKeyValue("long", &value));
    // A line is cut to 2047 characters. "long=" takes five of them, which leaves 2042 sevens.
    EXPECT_EQ(value.Text(), std::string(2047 - 5, '7'));

    // Eight bytes have room for seven characters and the zero.
    FixedStream small("12345678");
    ASSERT_TRUE(text.GetKeyValue("long", &small));
    EXPECT_EQ(content_of(small), terminated("7777777"));
    for (const auto reader : {&CFileBase::ReadLine, &CFileBase::ReadWord}) {
        text.Seek(0);
        EXPECT_TRUE((text.*reader)(&small));
        EXPECT_EQ(content_of(small), terminated("wwwwwww"));
    }
}

TEST(Lists, HoldUntrimmedItemsBetweenCommas)
{
    // The list ":,=" has the items ":" and "=", so a comma cannot be an item itself. The last
    // argument makes case count.
    EXPECT_TRUE(CFileBase::IsInList("=", ":,=", false));
    EXPECT_FALSE(CFileBase::IsInList(",", ":,=", false));
    EXPECT_TRUE(CFileBase::IsInList(" B", "a, b", false));
    EXPECT_FALSE(CFileBase::IsInList(" B", "a, b", true));
    EXPECT_FALSE(CFileBase::IsInList("b", "a, b", false));
}

TEST(Strings, CompareAsTheCLibraryDoes)
{
    // The C library promises only the sign of a comparison. It compares bytes as unsigned, so
    // "\xE9" comes after the letters.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    const char* const words[] = {"", "a", "ab", "aB", "abc", "B", "\xE9"};
    for (const char* a : words) {
        for (const char* b : words) {
            FixedStream text(terminated(a));
            EXPECT_EQ(sign(text.StrCmp(b)), sign(strcmp(a, b))) << a << " against " << b;
            EXPECT_EQ(sign(text.StrICmp(b)), sign(strcasecmp(a, b))) << a << " against " << b;
        }
    }
}

TEST(Strings, AreCopiedJoinedAndFormatted)
{
    FixedStream padded("a\0c\0\0\0\0"s);
    // Only the zeros at the end are left out of the length; the one between a and c counts.
    EXPECT_EQ(padded.StrLen(), 3);

    CMem text;
    text.Malloc(10000);
    text.StrCpy("a longer text");
    text.StrCpyFile(&padded);
    EXPECT_EQ(content_of(text), "a\0c\0"s);
    // The copy ended with a zero that counts in the size. Stepping back lets the next text
    // overwrite it.
    text.StepBack();
    EXPECT_EQ(text.StrCat(&padded), 3);
    EXPECT_EQ(text.PutStr(nullptr), 0);
    text.Printf("_%d.sna", 2);
    EXPECT_EQ(content_of(text), "a\0ca\0c_2.sna"s);
    EXPECT_EQ(text.Printf("%5000d", 1), 4095);
}

TEST(WideStrings, AreAddressedInUnits)
{
    CMem text;
    text.Malloc(10000);
    text.PrintfW(u"%s%x", u"Ā", 11);
    text.StrCatW(u"c");
    text.StrCatW(u"ポ");
    EXPECT_EQ(text.StrLenW(), 4);
    EXPECT_TRUE(text.SetCharW(1, u'é'));
    EXPECT_EQ(text.CharAtW(3), u'ポ');
    EXPECT_EQ(text.CharAtW(5), 0);
    EXPECT_TRUE(text.IsEnd());
    EXPECT_EQ(content_of(text), terminated(u"Āécポ"));
    // The result is in bytes: 4095 units of two bytes.
    EXPECT_EQ(text.PrintfW(u"%s", std::u16string(5000, u'x').c_str()), 4095 * 2);
}

TEST(WideStrings, IgnoreOnlyTheCaseOfAsciiLetters)
{
    EXPECT_EQ(CFileBase::WStrICmp(u"DEF_WND_CLASS AZ", u"def_wnd_class az"), 0);
    EXPECT_EQ(CFileBase::WStrICmp(u"É", u"é"), u'É' - u'é');
    // These two are 32 apart, just like a capital and its small letter, but must not be taken for
    // a pair.
    EXPECT_EQ(CFileBase::WStrICmp(u"[", u"{"), u'[' - u'{');
    EXPECT_EQ(CFileBase::WStrICmp(u"ab", u"ABC"), -u'c');
}

} // namespace
