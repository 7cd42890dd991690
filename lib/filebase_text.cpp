// Narrow text in a stream: strings, tokens, lines and keys.
#include "lib/filebase.h"

#include "lib/diag.h"
#include "lib/mem.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#define DEFAULT_SPLIT_CHARS " \t\r\n!@#$%^=&*()|+-\\*/{}[];.\":',?/<>~"

namespace {

constexpr int FORMAT_SIZE = 4096;
constexpr uint8_t LEAD_BYTE = 0x80;

// A C string, with its terminator, as a stream to read from.
class CStringView : public CMem {
public:
    explicit CStringView(const char* text) { SetStr(text); }
};

// Reads a line up to and including its separator when it begins with the key.
bool line_has_key(CFileBase& line, CFileBase* key, const char* separators)
{
    if (line.CharAt(0) == 0)
        return false;
    line.Seek(0);
    CTextBuffer word;
    if (!line.ReadNonSplitWord(&word) || word.StrICmpFile(key) != 0)
        return false;
    line.SkipAndReadWord(&word);
    return CFileBase::IsInList(word.Text(), separators, false);
}

} // namespace

int CFileBase::PutStr(const char* text)
{
    return text ? Write(text, strlen(text)) : 0;
}

int CFileBase::Printf(const char* format, ...)
{
    char text[FORMAT_SIZE] = "";
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return PutStr(text);
}

int CFileBase::StrCat(CFileBase* file_str)
{
    REQUIRE(file_str);
    return ReadFromFile(file_str, 0, file_str->StrLen());
}

void CFileBase::Terminate()
{
    if (Putc(0) == 0 && GetOffset() > 0) {
        StepBack();
        Putc(0);
    }
}

int CFileBase::StrLen()
{
    int length = GetSize();
    while (length > 0 && CharAt(length - 1) == 0)
        --length;
    return length;
}

int CFileBase::StrCpyFile(CFileBase* file)
{
    REQUIRE(file);
    SetSize(0);
    StrCat(file);
    Terminate();
    return 1;
}

int CFileBase::StrCpy(const char* text)
{
    CStringView source(text);
    return StrCpyFile(&source);
}

int CFileBase::CompareText(CFileBase* file, bool ignore_case)
{
    REQUIRE(file);
    const auto fold = [ignore_case](uint8_t c) { return ignore_case ? tolower(c) : c; };
    Seek(0);
    file->Seek(0);
    for (;;) {
        char mine = 0;
        const bool more = ReadByte(mine) && !IsEnd();
        const int difference = fold(mine) - fold(file->Getc());
        if (difference != 0 || !more)
            return difference;
    }
}

int CFileBase::StrCmpFile(CFileBase* file)
{
    return CompareText(file, false);
}

int CFileBase::StrCmp(const char* text)
{
    CStringView other(text);
    return StrCmpFile(&other);
}

int CFileBase::StrICmpFile(CFileBase* file)
{
    return CompareText(file, true);
}

int CFileBase::StrICmp(const char* text)
{
    CStringView other(text);
    return StrICmpFile(&other);
}

int CFileBase::SetSplitChars(const char* list)
{
    if (list)
        sp_chars = list;
    return 1;
}

int CFileBase::SetDefaultSplitChars()
{
    return SetSplitChars(DEFAULT_SPLIT_CHARS);
}

int CFileBase::SetDefaultSplitCharsW()
{
    sp_chars_w = u"" DEFAULT_SPLIT_CHARS;
    return 1;
}

// strchr finds a list's terminator too, so the zero byte belongs to both classes.
int CFileBase::IsSplitChar(int c) const
{
    return strchr(sp_chars, uint8_t(c)) != nullptr;
}

int CFileBase::IsEmptyChar(int c)
{
    return strchr(" \t\r\n", uint8_t(c)) != nullptr;
}

int CFileBase::SkipEmptyChars()
{
    for (char c; ReadByte(c);) {
        if (!IsEmptyChar(c)) {
            UnGetc();
            break;
        }
    }
    return 1;
}

int CFileBase::ReadWord(CFileBase* file)
{
    REQUIRE(file);
    file->SetSize(0);
    int length = 0;
    for (char c; ReadByte(c);) {
        const bool splits = IsSplitChar(c);
        if (splits && length > 0) {
            UnGetc();
            break;
        }
        if (c != 0) {
            file->Putc(c);
            ++length;
        }
        if (splits)
            break;
    }
    file->Terminate();
    return length;
}

int CFileBase::SkipAndReadWord(CFileBase* file)
{
    SkipEmptyChars();
    return ReadWord(file);
}

int CFileBase::ReadNonSplitWord(CFileBase* file)
{
    while (SkipAndReadWord(file)) {
        if (!IsSplitChar(file->CharAt(0)))
            return 1;
    }
    return 0;
}

int CFileBase::ReadLine(CFileBase* file)
{
    REQUIRE(file);
    if (IsEnd())
        return 0;
    file->SetSize(0);
    for (char c = 0; c != '\n' && !IsEnd();) {
        if (!ReadByte(c))
            return 0;
        if (c != '\r' && c != '\n')
            file->Putc(c);
    }
    file->Terminate();
    return 1;
}

int CFileBase::ReadRest(CFileBase* file, int skip_blanks)
{
    REQUIRE(file);
    file->SetSize(0);
    if (skip_blanks)
        SkipEmptyChars();
    const int count = WriteToFile(file, GetOffset(), GetSize() - GetOffset());
    file->Terminate();
    return count;
}

int CFileBase::ReadLetter(char letter[3])
{
    REQUIRE(letter);
    letter[0] = Getc();
    const bool has_trail = letter[0] & LEAD_BYTE;
    letter[1] = has_trail ? Getc() : 0;
    letter[2] = 0;
    return has_trail ? 2 : 1;
}

int CFileBase::IsInList(const char* word, const char* split_chars, int case_sensitive)
{
    REQUIRE(word && split_chars);
    CStringView list(split_chars);
    list.SetSplitChars(",");
    CTextBuffer item;
    while (list.ReadWord(&item)) {
        if (item.CharAt(0) == ',')
            continue;
        if ((case_sensitive ? item.StrCmp(word) : item.StrICmp(word)) == 0)
            return 1;
    }
    return 0;
}

int CFileBase::GetKeyValueFile(CFileBase* file_key, const char* split_chars, CFileBase* file_value)
{
    REQUIRE(file_key && file_value && split_chars);
    // A key that is missing leaves an empty stream, whose block still reads as an empty C string.
    file_value->StrCpy("");
    file_value->SetSize(0);

    Seek(0);
    CTextBuffer line;
    while (ReadLine(&line)) {
        if (line_has_key(line, file_key, split_chars)) {
            line.ReadRest(file_value, true);
            return 1;
        }
    }
    return 0;
}

int CFileBase::GetKeyValue(const char* key, CFileBase* file_value)
{
    REQUIRE(key && file_value);
    CStringView file_key(key);
    return GetKeyValueFile(&file_key, ":,=", file_value);
}
