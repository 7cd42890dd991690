// Bytes, positions and copies between streams.
#include "lib/filebase.h"

#include "lib/diag.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sys/stat.h>

namespace {

constexpr int CHUNK_SIZE = 4096;

int copy_bytes(CFileBase& source, CFileBase& destination, int start, int count, void* buffer, int buffer_size)
{
    source.Seek(start);
    int copied = 0;
    while (copied < count) {
        const int read = source.Read(buffer, std::min(buffer_size, count - copied));
        if (read <= 0)
            break;
        const int written = destination.Write(buffer, read);
        copied += written;
        if (written < read)
            break;
    }
    return copied;
}

} // namespace

int CFileBase::Init()
{
    SetDefaultSplitChars();
    return SetDefaultSplitCharsW();
}

int CFileBase::Getc()
{
    char byte;
    return ReadByte(byte) ? int8_t(byte) : 0;
}

int CFileBase::CharAt(int index)
{
    if (index < 0)
        return 0;
    const int offset = GetOffset();
    Seek(index);
    const int c = Getc();
    Seek(offset);
    return c;
}

int CFileBase::StepBack()
{
    const int offset = GetOffset();
    if (offset < 1)
        return 0;
    Seek(offset - 1);
    return CharAt(offset - 1);
}

int CFileBase::Putc(int c)
{
    const uint8_t byte = c;
    return Write(&byte, 1);
}

int CFileBase::IsEnd()
{
    return GetOffset() >= GetSize();
}

int CFileBase::SeekEnd()
{
    return Seek(INT_MAX);
}

int CFileBase::AdjustOffset()
{
    if (IsEnd())
        Seek(GetSize());
    if (GetOffset() < 0)
        Seek(0);
    return 1;
}

int CFileBase::WriteToFileBuf(CFileBase* file, int start, int count, void* buffer, int buffer_size)
{
    REQUIRE(file);
    return copy_bytes(*this, *file, start, count, buffer, buffer_size);
}

int CFileBase::WriteToFile(CFileBase* file, int start, int count)
{
    uint8_t chunk[CHUNK_SIZE];
    return WriteToFileBuf(file, start, count, chunk, CHUNK_SIZE);
}

int CFileBase::ReadFromFileBuf(CFileBase* file, int start, int count, void* buffer, int buffer_size)
{
    REQUIRE(file);
    return copy_bytes(*file, *this, start, count, buffer, buffer_size);
}

int CFileBase::ReadFromFile(CFileBase* file, int start, int count)
{
    uint8_t chunk[CHUNK_SIZE];
    return ReadFromFileBuf(file, start, count, chunk, CHUNK_SIZE);
}

int CFileBase::ReadWholeFile(CFileBase* file)
{
    REQUIRE(file);
    return ReadFromFile(file, 0, file->GetSize());
}

int CFileBase::MeasureFile(FILE* fp)
{
    // A folder opens and seeks like a file, and reports a length that means nothing.
    struct stat status;
    if (fstat(fileno(fp), &status) == 0 && S_ISDIR(status.st_mode))
        return -1;

    const off_t position = ftello(fp);
    if (position < 0 || fseeko(fp, 0, SEEK_END) != 0)
        return -1;
    const off_t length = ftello(fp);
    if (fseeko(fp, position, SEEK_SET) != 0 || length > INT_MAX)
        return -1;
    return length;
}

int CFileBase::LoadFp(FILE* fp)
{
    REQUIRE(fp);
    const int length = MeasureFile(fp);
    REQUIRE(length >= 0);
    rewind(fp);
    AddBlock(length);
    Seek(0);

    uint8_t chunk[CHUNK_SIZE];
    while (const int count = fread(chunk, 1, CHUNK_SIZE, fp)) {
        const int stored = Write(chunk, count);
        REQUIRE(stored == count);
    }
    REQUIRE(!ferror(fp) && GetOffset() >= length);
    Seek(0);
    return 1;
}

int CFileBase::LoadFile(const char* fn)
{
    REQUIRE(fn);
    FILE* fp = fopen(fn, "rb");
    if (!fp) {
        DebugPrintf("Open file %s error!", fn);
        return 0;
    }
    const int loaded = LoadFp(fp);
    const bool closed = fclose(fp) == 0;
    REQUIRE(closed);
    return loaded;
}
