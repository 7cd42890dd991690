// UTF-16 text in a stream.
#include "lib/filebase.h"

#include "lib/diag.h"
#include "platform/wide_format.h"

#include <cstdarg>
#include <string>

namespace {

constexpr int UNIT_SIZE = sizeof(char16_t);
constexpr int FORMAT_UNITS = 4096;

} // namespace

int CFileBase::PutcW(char16_t unit)
{
    return Write(&unit, UNIT_SIZE);
}

int CFileBase::CharAtW(int index)
{
    if (index < 0 || index >= GetSize() / UNIT_SIZE)
        return 0;
    const int offset = GetOffset();
    Seek(index * UNIT_SIZE);
    char16_t unit = 0;
    Read(&unit, UNIT_SIZE);
    Seek(offset);
    return unit;
}

int CFileBase::SetCharW(int index, char16_t unit)
{
    // Seek would clamp such an index, and the unit would land somewhere else.
    if (index < 0 || index > GetSize() / UNIT_SIZE)
        return 0;
    const int offset = GetOffset();
    Seek(index * UNIT_SIZE);
    PutcW(unit);
    Seek(offset);
    return 1;
}

int CFileBase::StrLenW()
{
    int length = GetSize() / UNIT_SIZE;
    while (length > 0 && CharAtW(length - 1) == 0)
        --length;
    return length;
}

int CFileBase::StrCatW(const char16_t* text)
{
    Seek(StrLenW() * UNIT_SIZE);
    PutStrW(text);
    PutcW(0);
    return 1;
}

int CFileBase::PutStrW(const char16_t* text)
{
    return text ? Write(text, WStrLen(text) * UNIT_SIZE) : 0;
}

int CFileBase::PrintfW(const char16_t* format, ...)
{
    char16_t text[FORMAT_UNITS];
    va_list arguments;
    va_start(arguments, format);
    wvsprintfW(text, FORMAT_UNITS, format, arguments);
    va_end(arguments);
    return PutStrW(text);
}

int CFileBase::WStrLen(const char16_t* text)
{
    return std::char_traits<char16_t>::length(text);
}

char16_t CFileBase::WToLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
}

int CFileBase::WStrICmp(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        const int difference = WToLower(*a) - WToLower(*b);
        if (difference != 0 || *a == 0)
            return difference;
    }
}
