/*
 * Converts text between UTF-8 and UTF-16 one character at a time. Both directions run the same
 * loop: an overload of take_character cuts one code point off the front of the source view, and an
 * overload of append_character encodes it at the end of the result. Malformed input is replaced
 * while it is decoded, so the encoders get only valid code points. The Windows-style calls add the
 * rules for lengths and buffers on top.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <bit>

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t LAST_CHARACTER = 0x10FFFF;
constexpr char32_t FIRST_PAIRED_CHARACTER = 0x10000;
constexpr char32_t HIGH_SURROGATES = 0xD800;
constexpr char32_t LOW_SURROGATES = 0xDC00;
constexpr int SURROGATE_BITS = 10;
constexpr char32_t SURROGATE_MASK = (1 << SURROGATE_BITS) - 1;

constexpr BYTE TRAIL_MARK = 0x80;
constexpr int TRAIL_BITS = 6;
constexpr BYTE TRAIL_MASK = (1 << TRAIL_BITS) - 1;

bool is_surrogate(char32_t unit)
{
    return is_high_surrogate(unit) || is_low_surrogate(unit);
}

int utf8_length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < FIRST_PAIRED_CHARACTER ? 3 : 4;
}

template <class Unit>
Unit take_unit(std::basic_string_view<Unit>& text)
{
    const Unit unit = text.front();
    text.remove_prefix(1);
    return unit;
}

// The count of leading one bits in the first byte decides: none is ASCII, one is a stray trail
// byte, two to four give the length of the sequence. For E2 82 AC the count is 3, and the payloads
// 02, 02 and 2C join to U+20AC.
char32_t take_character(std::string_view& text)
{
    const BYTE lead = take_unit(text);
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > 4)
        return REPLACEMENT_CHARACTER;

    char32_t character = lead & (0xFF >> length);
    for (int i = 1; i < length; i++) {
        // The byte that breaks a sequence stays in the text and is decoded afresh: E2 41 gives
        // U+FFFD and then 'A'.
        if (text.empty() || (BYTE(text.front()) & ~TRAIL_MASK) != TRAIL_MARK)
            return REPLACEMENT_CHARACTER;
        character = character << TRAIL_BITS | (take_unit(text) & TRAIL_MASK);
    }
    // An overlong form could smuggle a '/' or a terminator into a path.
    const bool valid =
        utf8_length(character) == length && character <= LAST_CHARACTER && !is_surrogate(character);
    return valid ? character : REPLACEMENT_CHARACTER;
}

char32_t take_character(std::u16string_view& text)
{
    const char32_t unit = take_unit(text);
    // A high surrogate without its partner takes only itself, so the unit after it is still
    // converted.
    if (is_high_surrogate(unit) && !text.empty() && is_low_surrogate(text.front()))
        return FIRST_PAIRED_CHARACTER +
               ((unit & SURROGATE_MASK) << SURROGATE_BITS | (take_unit(text) & SURROGATE_MASK));
    return is_surrogate(unit) ? REPLACEMENT_CHARACTER : unit;
}

void append_character(std::string& text, char32_t character)
{
    const int length = utf8_length(character);
    // For three bytes, 0xFF00 >> 3 is 0x1FE0, whose low byte is the mark 0xE0.
    const BYTE lead_mark = length == 1 ? 0 : BYTE(0xFF00 >> length);
    int shift = (length - 1) * TRAIL_BITS;
    text += char(lead_mark | character >> shift);
    while ((shift -= TRAIL_BITS) >= 0)
        text += char(TRAIL_MARK | (character >> shift & TRAIL_MASK));
}

void append_character(std::u16string& text, char32_t character)
{
    if (character < FIRST_PAIRED_CHARACTER) {
        text += WCHAR(character);
        return;
    }
    // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and is stored as D83D DE00.
    character -= FIRST_PAIRED_CHARACTER;
    text += WCHAR(HIGH_SURROGATES | character >> SURROGATE_BITS);
    text += WCHAR(LOW_SURROGATES | (character & SURROGATE_MASK));
}

template <class To, class From>
std::basic_string<To> convert(std::basic_string_view<From> text)
{
    std::basic_string<To> converted;
    while (!text.empty())
        append_character(converted, take_character(text));
    return converted;
}

template <class To, class From>
int convert_into(UINT code_page, const From* text, int length, To* out, int capacity)
{
    if (code_page != CP_ACP || !text)
        return 0;
    // A negative length counts the terminator in, so the output ends with one too; an explicit
    // length adds none.
    const std::size_t units = length < 0 ? std::char_traits<From>::length(text) + 1 : length;
    const std::basic_string<To> converted = convert<To, From>({text, units});
    const int needed = int(converted.size());
    if (capacity == 0)
        return needed;
    if (!out || needed > capacity)
        return 0;
    std::ranges::copy(converted, out);
    return needed;
}

} // namespace

int MultiByteToWideChar(UINT code_page, DWORD, const char* text, int length, WCHAR* out, int capacity)
{
    return convert_into(code_page, text, length, out, capacity);
}

int WideCharToMultiByte(UINT code_page, DWORD, const WCHAR* text, int length, char* out, int capacity,
                        const char*, BOOL* used_default)
{
    // UTF-8 has a form for every character.
    if (used_default)
        *used_default = false;
    return convert_into(code_page, text, length, out, capacity);
}

std::u16string to_utf16(std::string_view text)
{
    return convert<WCHAR>(text);
}

std::string to_utf8(std::u16string_view text)
{
    return convert<char>(text);
}
