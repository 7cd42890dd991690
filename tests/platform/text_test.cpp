/*
 * Converts text between UTF-8 and UTF-16 in both directions and formats wide text into buffers of
 * a chosen size. The cases sit at the edges: the first and last characters of each encoded length,
 * broken sequences, and buffers one character too short. The format helper also checks that each
 * result is terminated.
 */
#include "platform/code_page.h"
#include "platform/wide_format.h"

#include <gtest/gtest.h>

namespace {

std::u16string format(int capacity, const WCHAR* format, ...)
{
    // The filler makes a missing terminator visible, and at() throws if the returned length lies
    // outside the buffer.
    std::vector<WCHAR> buffer(capacity, u'?');
    va_list arguments;
    va_start(arguments, format);
    const int length = wvsprintfW(buffer.data(), capacity, format, arguments);
    va_end(arguments);
    EXPECT_EQ(buffer.at(length), 0);
    return buffer.data();
}

TEST(CodePage, CarriesCharactersOfEveryLengthBothWays)
{
    // One byte reaches up to 7F, two up to 7FF, three up to FFFF and four up to 10FFFF; from
    // U+10000 on, UTF-16 needs two units.
    const std::string narrow = "ポケット é 🎮 \x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
    const std::u16string wide = u"ポケット é 🎮 \x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(to_utf16(narrow), wide);
    EXPECT_EQ(to_utf8(wide), narrow);
}

TEST(CodePage, ReplacesWhatIsNotValidAndKeepsWhatFollows)
{
    // A stray trail byte, a cut character, an overlong '/', a surrogate, and one past the last character.
    for (std::string bad : {"\x80", "\xE3\x83", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        // However many bytes the broken sequence has, it gives a single replacement character and
        // does not swallow the z.
        EXPECT_EQ(to_utf16(bad + "z"), u"\uFFFDz");
        EXPECT_EQ(to_utf16(bad), u"\uFFFD");
    }
    // The two halves would make one character side by side, but the z between them leaves each
    // alone.
    EXPECT_EQ(to_utf8(std::u16string{0xD83C, u'z', 0xDFAE}), "\uFFFDz\uFFFD");
}

TEST(CodePage, MeasuresAndRefusesABufferThatIsTooSmall)
{
    WCHAR wide[] = u"....";
    // One unit for the a, two for the picture and one for the terminator. With room for three the
    // result is 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a🎮", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a🎮", -1, wide, 3), 0);
    // With a length given in place of -1 no terminator is written, so the dots after the a
    // survive.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", 1, wide, 4), 1);
    EXPECT_EQ(std::u16string(wide), u"a...");
}

TEST(WideFormat, FormatsNumbersAndTextsOfBothWidths)
{
    EXPECT_EQ(format(80, u"0x%x %04X %d %-3u| %ld%%", 87, 0xAB, -5, 7u, 9L), u"0x57 00AB -5 7  | 9%");
    EXPECT_EQ(format(80, u"%s %hs %S %3c %-4.2s|", u"wide", "é", "n", u'c', u"cut"), u"wide é n   c cu  |");
}

TEST(WideFormat, StaysInsideItsBuffer)
{
    // Four characters of room hold three of text and the terminator.
    EXPECT_EQ(format(4, u"%s", u"abcdef"), u"abc");
    // The width does not fit in an int. It must neither overflow nor write past the end, so only
    // padding is left.
    EXPECT_EQ(format(4, u"%99999999999d", 1), u"   ");
    EXPECT_EQ(format(4, u"a%"), u"a");
}

} // namespace
