// Conversion between narrow text, in the platform's ANSI code page, and UTF-16; and the parts of a path.
#pragma once

#include "lib/filebase.h"

// One character, as ReadLetter delivers it, to its unit; 0 when it has none.
char16_t GbCharToUnicode(char letter[3]);
// One unit to a terminated narrow string.
int UnicodeCharToGb(char16_t unit, char out[4]);

// These convert a whole stream, drop the zeros in it and end the result with one. A destination that is too
// small gets what fits, without the terminator, and the conversion fails.
int GbToUnicode(CFileBase* file_gb, CFileBase* file_unicode);
int UnicodeToGb(CFileBase* file_unicode, CFileBase* file_gb);
int GbToUnicodeInPlace(CFileBase* file);
int UnicodeToGbInPlace(CFileBase* file);

constexpr int PATH_PART_NAME = 1;
constexpr int PATH_PART_EXTENSION = 2;
constexpr int PATH_PART_FOLDER = 4;

// Puts the chosen parts of `path` into `out` as terminated text, with a separator or a dot only between two
// parts. Either slash separates. A path of more than 260 bytes gives the empty text.
int GetPathPart(const char* path, CFileBase* out, int parts);
