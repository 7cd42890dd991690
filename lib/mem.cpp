#include "lib/mem.h"

#include "lib/diag.h"

#include <algorithm>
#include <cstring>

void CMem::Clear()
{
    p = nullptr;
    size = offset = max_size = 0;
    owns = false;
}

int CMem::Init()
{
    Clear();
    return CFileBase::Init();
}

int CMem::Destroy()
{
    if (!p)
        return 0;
    if (owns)
        DeleteTracedArray(p);
    Clear();
    return CFileBase::Destroy();
}

int CMem::Malloc(int capacity)
{
    if (capacity <= 0 || p)
        return 0;
    p = NewTracedArray<char>(capacity, "char");
    REQUIRE(this->p);
    size = offset = 0;
    max_size = capacity;
    owns = true;
    return capacity;
}

int CMem::SetRawBuf(void* buffer, int capacity)
{
    REQUIRE(this->p == NULL);
    REQUIRE(buffer && capacity >= 0);
    p = static_cast<char*>(buffer);
    size = max_size = capacity;
    return 1;
}

int CMem::SetStr(const char* p)
{
    REQUIRE(p);
    return SetRawBuf(const_cast<char*>(p), strlen(p) + 1);
}

void CMem::EndTextW(int units)
{
    SetSize(std::clamp(units, 0, GetMaxSizeW()) * sizeof(char16_t));
    SeekEnd();
    PutcW(0);
}

int CMem::Read(void* buffer, int length)
{
    REQUIRE(this->p);
    const int count = std::clamp(length, 0, size - offset);
    MemCopy(buffer, p + offset, count);
    offset += count;
    return count;
}

int CMem::Write(const void* buffer, int length)
{
    REQUIRE(this->p);
    const int count = std::clamp(length, 0, max_size - offset);
    MemCopy(p + offset, buffer, count);
    offset += count;
    size = std::max(size, offset);
    return count;
}

int CMem::SetSize(int new_size)
{
    if (new_size < 0 || new_size > max_size)
        return 0;
    size = new_size;
    return AdjustOffset();
}

int CMem::Seek(int new_offset)
{
    offset = std::clamp(new_offset, 0, size);
    return 1;
}

int CMem::AddBlock(int length)
{
    if (p)
        SetSize(size + std::clamp(length, -size, max_size - size));
    else
        Malloc(length);
    return 1;
}

CTextBuffer::CTextBuffer()
{
    SetRawBuf(units, CAPACITY);
    SetSize(0);
}
