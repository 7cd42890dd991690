/*
 * Converts text between UTF-8 and UTF-16 a character at a time, and cuts paths into parts. Each
 * stream conversion rewinds its source, empties its destination, appends characters until a read
 * gives none, and then writes the terminator. The in-place forms copy the stream first, because
 * emptying the destination would otherwise destroy the source.
 */
#include "lib/encoder.h"

#include "lib/diag.h"
#include "lib/mem.h"
#include "platform/code_page.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

namespace {

constexpr int UNIT_SIZE = sizeof(char16_t);
constexpr int MAX_CHARACTER_BYTES = 4;
constexpr size_t MAX_PATH_LENGTH = 260;
constexpr int WHOLE_PATH = PATH_PART_FOLDER | PATH_PART_NAME | PATH_PART_EXTENSION;
constexpr size_t NONE = std::string_view::npos;

// The ANSI code page is UTF-8. The ones at the top of a first byte count the character's bytes, and each
// following byte has a single one there.
int read_narrow_character(CFileBase& file, char bytes[MAX_CHARACTER_BYTES])
{
    if (file.Read(bytes, 1) != 1)
        return 0;
    // 0xE4 starts with three ones, so the length is 3; an ASCII byte has none and stands alone.
    // The next byte is looked at before it is taken, so a character that is cut short does not
    // swallow the start of the following one.
    const int length = std::min(std::countl_one(uint8_t(bytes[0])), MAX_CHARACTER_BYTES);
    int count = 1;
    while (count < length && std::countl_one(uint8_t(file.CharAt(file.GetOffset()))) == 1)
        bytes[count++] = file.Getc();
    return count;
}

// Reads one unit, or the two of a surrogate pair. A lone last byte has a zero high byte.
int read_wide_character(CFileBase& file, char16_t units[2])
{
    units[0] = 0;
    if (file.Read(units, UNIT_SIZE) == 0)
        return 0;
    if (!is_high_surrogate(units[0]) || !is_low_surrogate(file.CharAtW(file.GetOffset() / UNIT_SIZE)))
        return 1;
    file.Read(units + 1, UNIT_SIZE);
    return 2;
}

int convert_in_place(CFileBase* file, int (*convert)(CFileBase*, CFileBase*))
{
    REQUIRE(file);
    CTextBuffer local;
    CMem allocated;
    CMem* copy = &local;
    if (file->GetSize() > local.GetMaxSize()) {
        // The stream is still untouched here, so running out of memory loses no text.
        if (!allocated.Malloc(file->GetSize()))
            return 0;
        copy = &allocated;
    }
    copy->ReadWholeFile(file);
    return convert(copy, file);
}

void put_path_parts(std::string_view path, CFileBase& out, int parts)
{
    // "roms/kite.gb.gz" has the folder "roms", the name "kite.gb" and the extension "gz". The dot
    // is sought after the separator, so one in a folder's name does not count.
    const size_t separator = path.find_last_of("/\\");
    const std::string_view folder = path.substr(0, separator == NONE ? 0 : separator);
    const std::string_view file = path.substr(separator == NONE ? 0 : separator + 1);
    const size_t dot = file.rfind('.');
    const auto put = [&out](std::string_view text) { out.Write(text.data(), text.size()); };

    if (parts & PATH_PART_FOLDER)
        put(folder);
    if (parts & PATH_PART_NAME) {
        // The root folder has no name, but without its slash the path would lead to the working directory.
        const bool in_root = (parts & PATH_PART_FOLDER) && path[0] == '/';
        // As `out` starts empty, either condition means that a separator was found, so the index
        // is valid.
        if (out.GetSize() > 0 || in_root)
            out.Putc(path[separator]);
        put(file.substr(0, dot));
    }
    if ((parts & PATH_PART_EXTENSION) && dot != NONE) {
        if (out.GetSize() > 0)
            out.Putc('.');
        put(file.substr(dot + 1));
    }
}

} // namespace

char16_t GbCharToUnicode(char letter[3])
{
    // The length of -1 below makes the conversion run up to a zero, so the text must have one.
    letter[2] = 0;
    char16_t units[3] = {};
    MultiByteToWideChar(CP_ACP, 0, letter, -1, units, std::size(units));
    return units[0];
}

int UnicodeCharToGb(char16_t unit, char out[4])
{
    std::fill_n(out, 4, 0);
    // One unit needs at most 3 bytes of UTF-8, as U+20AC does, so out[3] stays 0 and ends the
    // string.
    WideCharToMultiByte(CP_ACP, 0, &unit, 1, out, 3, nullptr, nullptr);
    return 1;
}

int GbToUnicode(CFileBase* file_gb, CFileBase* file_unicode)
{
    REQUIRE(file_gb && file_unicode);
    file_gb->Seek(0);
    file_unicode->SetSize(0);
    char bytes[MAX_CHARACTER_BYTES];
    while (const int count = read_narrow_character(*file_gb, bytes)) {
        // A malformed character can give a unit for each of its bytes.
        char16_t units[MAX_CHARACTER_BYTES + 1] = {};
        MultiByteToWideChar(CP_ACP, 0, bytes, count, units, MAX_CHARACTER_BYTES);
        file_unicode->PutStrW(units);
    }
    return file_unicode->PutcW(0) == UNIT_SIZE;
}

int UnicodeToGb(CFileBase* file_unicode, CFileBase* file_gb)
{
    REQUIRE(file_gb && file_unicode);
    file_gb->SetSize(0);
    file_unicode->Seek(0);
    char16_t units[2];
    while (const int count = read_wide_character(*file_unicode, units)) {
        char bytes[MAX_CHARACTER_BYTES + 1] = {};
        // A surrogate pair goes in one call, since its halves have no UTF-8 form apart.
        WideCharToMultiByte(CP_ACP, 0, units, count, bytes, MAX_CHARACTER_BYTES, nullptr, nullptr);
        file_gb->PutStr(bytes);
    }
    return file_gb->Putc(0);
}

int GbToUnicodeInPlace(CFileBase* file)
{
    return convert_in_place(file, GbToUnicode);
}

int UnicodeToGbInPlace(CFileBase* file)
{
    return convert_in_place(file, UnicodeToGb);
}

int GetPathPart(const char* path, CFileBase* out, int parts)
{
    REQUIRE(path && out);
    out->SetSize(0);
    const std::string_view text = path;
    if (!text.empty() && text.size() <= MAX_PATH_LENGTH) {
        // Copied as it stands, since joining the parts would turn ".ini" into "ini".
        if (parts == WHOLE_PATH)
            out->PutStr(path);
        else
            put_path_parts(text, *out, parts);
    }
    out->Terminate();
    return 1;
}
