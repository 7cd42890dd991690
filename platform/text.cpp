/*
 * Compares, copies and parses UTF-16 text unit by unit, without regard to locale.
 */
#include "platform/text.h"

std::u16string_view text_or_empty(const WCHAR* text)
{
    return text ? text : u"";
}

std::u16string fold_case(std::u16string_view text)
{
    std::u16string folded(text);
    for (WCHAR& unit : folded) {
        if (unit >= u'A' && unit <= u'Z')
            unit += u'a' - u'A';
    }
    return folded;
}

bool same_name(std::u16string_view a, std::u16string_view b)
{
    return fold_case(a) == fold_case(b);
}

int copy_text(std::u16string_view text, WCHAR* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    // One unit is held back for the terminator: "abc" into a buffer of 3 becomes "ab" and returns
    // 2. A capacity of 1 gives the empty text.
    const int length = int(text.copy(buffer, capacity - 1));
    buffer[length] = 0;
    return length;
}

std::optional<int> decimal_number(std::u16string_view text)
{
    constexpr int MOST_DIGITS = 9; // so that the value and a step from it fit in an int
    const bool negative = text.starts_with(u'-');
    // `negative` counts as 0 or 1, which skips just the minus sign. A lone "-" leaves no digits
    // and is refused below.
    const std::u16string_view digits = text.substr(negative);
    if (digits.empty() || digits.size() > MOST_DIGITS)
        return {};
    int value = 0;
    for (const WCHAR unit : digits) {
        if (unit < u'0' || unit > u'9')
            return {};
        value = value * 10 + (unit - u'0');
    }
    return negative ? -value : value;
}
