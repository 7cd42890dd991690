// printf for UTF-16 text.
#pragma once

#include "platform/types.h"

#include <cstdarg>

// Knows %d, %i, %u, %x, %X, %c, %s (UTF-16), %S and %hs (narrow) and %%, with flags, width and precision.
// Writes at most `capacity` units, the terminator included, and returns the length of what it wrote.
int wvsprintfW(WCHAR* buffer, int capacity, const WCHAR* format, va_list arguments);
