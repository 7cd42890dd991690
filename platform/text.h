// Small operations on UTF-16 text that several services share.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

// A null pointer is the empty text.
std::u16string_view text_or_empty(const WCHAR* text);

// With the ASCII letters in lower case, for comparing names.
std::u16string fold_case(std::u16string_view text);
bool same_name(std::u16string_view a, std::u16string_view b);

// Copies as much as fits, and a terminator. Returns the units copied, without the terminator.
int copy_text(std::u16string_view text, WCHAR* buffer, int capacity);

// The whole number, in decimal with an optional minus sign, that the text is and nothing more; or nothing.
std::optional<int> decimal_number(std::u16string_view text);
