#include "lib/memfile.h"

#include "lib/diag.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

namespace {

constexpr int MIN_PAGE_SIZE = 32;

} // namespace

int CMemFile::Init()
{
    CFileBase::Init();
    page_size = DEFAULT_PAGE_SIZE;
    size = pages = offset = 0;
    base = nullptr;
    CheckPageSize();
    return SetMaxPages(DEFAULT_MAX_PAGES);
}

int CMemFile::Destroy()
{
    FreeAllPages();
    DeleteTracedArray(base);
    max_pages = 0;
    return 1;
}

int CMemFile::CheckPageSize()
{
    if (page_size < MIN_PAGE_SIZE || !std::has_single_bit(uint32_t(page_size))) {
        DebugPrintf("error pagesize, this value must can be gotten by 1<<n\n");
        DebugPrintf("and must greater than 32\n");
        return 0;
    }
    page_shift = std::countr_zero(uint32_t(page_size));
    page_mask = page_size - 1;
    return 1;
}

int CMemFile::SetMaxPages(int count)
{
    if (count <= 0 || base)
        return 0;
    max_pages = count;
    return 1;
}

int CMemFile::AddPage()
{
    if (!base && max_pages > 0)
        base = NewTracedArray<char*>(max_pages, "char *");
    REQUIRE(this->base);
    if (pages >= max_pages - 1) {
        DebugPrintf("Too many pages!");
        return 0;
    }
    base[pages] = NewTracedArray<char>(page_size, "char");
    REQUIRE(this->base[this->pages]);
    ++pages;
    return 1;
}

int CMemFile::FreeAllPages()
{
    for (int page = 0; page < pages; ++page)
        DeleteTracedArray(base[page]);
    size = pages = offset = 0;
    return 1;
}

int CMemFile::BytesIn(int page_count) const
{
    return std::min<int64_t>(int64_t(page_size) * page_count, INT_MAX);
}

// Moves the offset over up to `length` bytes, and calls `copy(stored bytes, count, bytes so far)` for each
// page on the way.
template <class Copy>
int CMemFile::Transfer(int length, Copy copy)
{
    const int total = std::clamp(length, 0, size - offset);
    for (int done = 0; done < total;) {
        const int start = offset & page_mask;
        const int count = std::min(total - done, page_size - start);
        copy(base[offset >> page_shift] + start, count, done);
        offset += count;
        done += count;
    }
    return total;
}

int CMemFile::Read(void* buffer, int length)
{
    return Transfer(length, [buffer](const char* stored, int count, int done) {
        MemCopy(static_cast<char*>(buffer) + done, stored, count);
    });
}

int CMemFile::Write(const void* buffer, int length)
{
    if (length > size - offset)
        AddBlock(length - (size - offset));
    return Transfer(length, [buffer](char* stored, int count, int done) {
        MemCopy(stored, static_cast<const char*>(buffer) + done, count);
    });
}

int CMemFile::SetSize(int new_size)
{
    if (new_size < 0 || new_size > BytesIn(pages))
        return 0;
    size = new_size;
    return AdjustOffset();
}

int CMemFile::Seek(int new_offset)
{
    offset = std::clamp(new_offset, 0, size);
    return 1;
}

int CMemFile::AddBlock(int length)
{
    REQUIRE(this->page_shift > 0);
    const int wanted = size + std::clamp(length, -size, INT_MAX - size);
    const int needed = (wanted >> page_shift) + 1;
    for (int missing = needed - pages; missing > 0; --missing)
        AddPage();
    return SetSize(std::min(wanted, BytesIn(pages)));
}
