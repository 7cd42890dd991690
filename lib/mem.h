// A stream over one block of memory, its own or a caller's. It never grows beyond that block: a write stores
// what fits. This is the program's string buffer.
#pragma once

#include "lib/filebase.h"

class CMem : public CFileBase {
public:
    CMem() { Init(); }
    ~CMem() override { Destroy(); }

    // Forgets the block; only Destroy frees it.
    int Init();
    int Destroy();

    // These three give the stream its block, and refuse while it has one. An allocated block starts empty; an
    // attached one counts as content, a string's terminator included. A constant string is only to be read.
    int Malloc(int capacity);
    int SetRawBuf(void* buffer, int capacity);
    int SetStr(const char* p);
    char* GetRawBuf() { return p; }

    // For a service that puts UTF-16 straight into the block: where, and how many units fit. EndTextW then
    // makes the first `units` of them the content, followed by a terminator.
    char16_t* GetRawBufW() { return reinterpret_cast<char16_t*>(p); }
    int GetMaxSizeW() const { return max_size / sizeof(char16_t); }
    void EndTextW(int units);

    int GetOffset() override { return offset; }
    int GetSize() override { return size; }
    int Read(void* buffer, int length) override;
    int Write(const void* buffer, int length) override;
    int SetSize(int new_size) override;
    int Seek(int new_offset) override;
    int AddBlock(int length) override;
    int GetMaxSize() override { return max_size; }

private:
    void Clear();

    char* p;
    int size;
    int offset;
    bool owns;
    int max_size;
};

// An empty CMem that carries its block with it, for a path, a line or a window text on the stack.
class CTextBuffer : public CMem {
public:
    static constexpr int CAPACITY = 2048;

    CTextBuffer();

    // The content as a string, once its terminator has been written.
    const char* Text() const { return reinterpret_cast<const char*>(units); }
    const char16_t* TextW() const { return units; }

private:
    // The last unit lies outside the stream and stays zero, so even text that fills the block has an end.
    char16_t units[CAPACITY / sizeof(char16_t) + 1] = {};
};
