// Conversion between narrow text and UTF-16. The one code page is UTF-8; whatever is not valid in the source
// becomes U+FFFD.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;

// A length of -1 converts up to and including the terminator. The result is the length written, or the length
// needed when `capacity` is 0; it is 0, with nothing written, when the text does not fit.
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* text, int length, WCHAR* out, int capacity);
int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* text, int length, char* out, int capacity,
                        const char* default_char, BOOL* used_default);

std::u16string to_utf16(std::string_view text);
std::string to_utf8(std::u16string_view text);

constexpr bool is_high_surrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool is_low_surrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
