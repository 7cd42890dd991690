#include "platform/wide_format.h"

#include "platform/code_page.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int NO_PRECISION = -1;

struct Field {
    std::string flags;
    int width = 0;
    int precision = NO_PRECISION;
    bool narrow = false;
    WCHAR conversion = 0;
};

bool take_if(const WCHAR*& format, WCHAR unit)
{
    return *format == unit && ++format;
}

int take_number(const WCHAR*& format, int limit)
{
    std::int64_t number = 0;
    while (*format >= u'0' && *format <= u'9')
        number = std::min<std::int64_t>(number * 10 + (*format++ - u'0'), limit);
    return int(number);
}

// Reads what follows a '%'. No field needs to be wider than the buffer, which is `limit` units.
Field take_field(const WCHAR*& format, int limit)
{
    Field field;
    while (std::u16string_view(u"-+ #0").find(*format) != std::u16string_view::npos)
        field.flags += char(*format++);
    field.width = take_number(format, limit);
    if (take_if(format, u'.'))
        field.precision = take_number(format, limit);
    field.narrow = take_if(format, u'h');
    take_if(format, u'l');
    if (*format)
        field.conversion = *format++;
    return field;
}

std::u16string format_integer(const Field& field, int value)
{
    const std::string format = "%" + field.flags + "*.*" + char(field.conversion);
    std::string digits(std::snprintf(nullptr, 0, format.c_str(), field.width, field.precision, value), 0);
    std::snprintf(digits.data(), digits.size() + 1, format.c_str(), field.width, field.precision, value);
    return to_utf16(digits);
}

std::u16string format_text(const Field& field, std::u16string_view whole)
{
    std::u16string text(field.precision == NO_PRECISION ? whole : whole.substr(0, field.precision));
    const bool pad_right = field.flags.find('-') != std::string::npos;
    return text.insert(pad_right ? text.size() : 0, std::max(field.width - int(text.size()), 0), u' ');
}

std::u16string format_field(const Field& field, va_list& arguments)
{
    if (field.conversion == u'S' || (field.conversion == u's' && field.narrow)) {
        const char* text = va_arg(arguments, const char*);
        return format_text(field, to_utf16(text ? text : ""));
    }
    switch (field.conversion) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X': return format_integer(field, va_arg(arguments, int));
    case u'c': return format_text(field, std::u16string(1, WCHAR(va_arg(arguments, int))));
    case u's': return format_text(field, text_or_empty(va_arg(arguments, const WCHAR*)));
    case 0: return {};
    default: return {field.conversion};
    }
}

} // namespace

int wvsprintfW(WCHAR* buffer, int capacity, const WCHAR* format, va_list arguments)
{
    std::u16string text;
    while (format && *format && int(text.size()) < capacity) {
        if (take_if(format, u'%'))
            text += format_field(take_field(format, capacity), arguments);
        else
            text += *format++;
    }
    return copy_text(text, buffer, capacity);
}
