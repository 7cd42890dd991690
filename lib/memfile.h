// A stream over a table of pages, for a whole file held in memory. It grows without moving a stored byte.
#pragma once

#include "lib/filebase.h"

class CMemFile : public CFileBase {
public:
    ~CMemFile() override { Destroy(); }

    // The stream holds nothing until Init has run, and again after Destroy.
    int Init();
    int Destroy();

    // Derives the shift and the mask from the page size, which must be a power of two from 32 up.
    int CheckPageSize();
    // The length of the page table, which is fixed once the table exists. Its last entry stays empty.
    int SetMaxPages(int count);
    int AddPage();
    int FreeAllPages();

    int GetOffset() override { return offset; }
    int GetSize() override { return size; }
    int Read(void* buffer, int length) override;
    int Write(const void* buffer, int length) override;
    int SetSize(int new_size) override;
    int Seek(int new_offset) override;
    int AddBlock(int length) override;
    int GetMaxSize() override { return BytesIn(max_pages); }

protected:
    static constexpr int DEFAULT_PAGE_SIZE = 65536;
    static constexpr int DEFAULT_MAX_PAGES = 1024;

    int page_size = DEFAULT_PAGE_SIZE;

private:
    int BytesIn(int page_count) const;
    template <class Copy>
    int Transfer(int length, Copy copy);

    int size = 0;
    int pages = 0;
    int offset = 0;
    int max_pages = 0;
    char** base = nullptr;
    int page_mask = -1;
    int page_shift = 0;
};
