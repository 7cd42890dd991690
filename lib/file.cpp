/*
 * Reads and writes a disk file through an offset and a size of its own, kept apart from the C
 * stream's position. Each transfer seeks to that offset first, which also meets C's rule for
 * switching between reading and writing. After a close, successful or not, the object is empty and
 * can open another file.
 */
#include "lib/file.h"

#include "lib/diag.h"

#include <algorithm>
#include <climits>

int CFile::Clear()
{
    fp = nullptr;
    offset = size = 0;
    return 1;
}

int CFile::OpenFile(const char* fn, const char* mode)
{
    REQUIRE(this->fp == NULL);
    fp = fopen(fn, mode);
    if (!fp)
        return 0;
    // Without a buffer a write fails in the call that made it, and its count is what reached the file.
    setbuf(fp, nullptr);
    size = MeasureFile(fp);
    if (size < 0) {
        CloseFile();
        return 0;
    }
    return 1;
}

int CFile::CloseFile()
{
    if (!fp)
        return Clear();
    // The error flag must be read before fclose ends the stream. Clear then runs ahead of the
    // check, so that a failure leaves no dead pointer.
    const bool intact = !ferror(fp);
    const bool closed = fclose(fp) == 0;
    Clear();
    REQUIRE(intact && closed);
    return 1;
}

int CFile::RefreshSize()
{
    REQUIRE(this->fp);
    const int length = MeasureFile(fp);
    REQUIRE(length >= 0);
    SetSize(length);
    return length;
}

int CFile::Read(void* buffer, int length)
{
    REQUIRE(this->fp);
    // At offset 90 of 100 a length of 64 is cut to 10, and a negative length to 0.
    const int wanted = std::clamp(length, 0, size - offset);
    if (wanted == 0)
        return 0;
    REQUIRE(fseek(fp, offset, SEEK_SET) == 0);
    const int count = fread(buffer, 1, wanted, fp);
    offset += count;
    if (count < wanted && ferror(fp))
        ReportFailedCheck("count == wanted");
    return count;
}

int CFile::Write(const void* buffer, int length)
{
    REQUIRE(this->fp);
    if (length <= 0)
        return 0;
    // Keeps the offset within an int: at 2147483000, up to 647 bytes may follow.
    REQUIRE(length <= INT_MAX - offset);
    REQUIRE(fseek(fp, offset, SEEK_SET) == 0);
    const int count = fwrite(buffer, 1, length, fp);
    // A file opened for appending has not been written at the offset.
    offset = std::clamp<off_t>(ftello(fp), 0, INT_MAX);
    size = std::max(size, offset);
    if (count < length)
        ReportFailedCheck("count == length");
    return count;
}

int CFile::SetSize(int new_size)
{
    if (new_size < 0)
        return 0;
    size = new_size;
    offset = std::min(offset, size);
    return 1;
}

int CFile::Seek(int new_offset)
{
    REQUIRE(this->fp);
    offset = std::clamp(new_offset, 0, size);
    return 1;
}
