// A stream over a file on disk.
#pragma once

#include "lib/filebase.h"

class CFile : public CFileBase {
public:
    CFile() { Init(); }
    ~CFile() override { Destroy(); }

    int Clear();
    int Init() { return Clear(); }
    int Destroy() { return CloseFile(); }

    // `mode` is fopen's. A folder, or a file of 2 GB or more, does not open.
    int OpenFile(const char* fn, const char* mode);
    // Fails when the close or any transfer before it did, so one test covers a whole series of writes.
    int CloseFile();
    int RefreshSize();

    int GetOffset() override { return offset; }
    int GetSize() override { return size; }
    int Read(void* buffer, int length) override;
    int Write(const void* buffer, int length) override;
    // Sets the stream's size only: the file is neither cut nor extended.
    int SetSize(int new_size) override;
    int Seek(int new_offset) override;
    int AddBlock(int) override { return 1; }
    int GetMaxSize() override { return GetSize(); }

protected:
    FILE* fp;

private:
    int offset;
    int size;
};
