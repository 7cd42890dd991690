// The abstract byte stream. A derived class supplies eight primitives; every byte, token, line and string
// operation is written once on top of them, and so runs over a file or over memory alike.
//
// Narrow text is UTF-8 and is counted in bytes. Wide text is little-endian UTF-16 and is counted in units.
#pragma once

#include <cstdio>

class CFileBase {
public:
    CFileBase() { Init(); }
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;
    virtual ~CFileBase() { Destroy(); }

    int Init();
    int Destroy() { return 1; }

    // The offset always lies in 0..size. Read and Write advance it and return the bytes they moved.
    virtual int GetOffset() = 0;
    virtual int GetSize() = 0;
    virtual int Read(void* buffer, int length) = 0;
    virtual int Write(const void* buffer, int length) = 0;
    virtual int SetSize(int new_size) = 0;
    virtual int Seek(int new_offset) = 0;
    // Grows the size by `length` bytes, as far as the stream can.
    virtual int AddBlock(int length) = 0;
    virtual int GetMaxSize() = 0;

    // Bytes come back signed, and as 0 where there is none.
    int Getc();
    int CharAt(int index);
    // Moves back over one byte and returns it.
    int StepBack();
    int UnGetc() { return StepBack(); }
    int Putc(int c);
    int IsEnd();
    int SeekEnd();
    int AdjustOffset();

    // These copy `count` bytes from `start` in the source to the destination's offset, and return how many
    // arrived.
    int WriteToFileBuf(CFileBase* file, int start, int count, void* buffer, int buffer_size);
    int WriteToFile(CFileBase* file, int start, int count);
    int ReadFromFileBuf(CFileBase* file, int start, int count, void* buffer, int buffer_size);
    int ReadFromFile(CFileBase* file, int start, int count);
    int ReadWholeFile(CFileBase* file);

    // These fail unless the whole file was read and stored.
    int LoadFp(FILE* fp);
    int LoadFile(const char* fn);

    // PutStr, Printf and StrCat write no terminator. Formatted text is cut at 4095 bytes.
    int PutStr(const char* text);
    [[gnu::format(printf, 2, 3)]] int Printf(const char* format, ...);
    int StrCat(CFileBase* file_str);
    // Ends the text with a zero byte, which in a full stream takes the place of the last byte.
    void Terminate();
    // The size without the trailing zero bytes.
    int StrLen();
    int StrCpyFile(CFileBase* file);
    int StrCpy(const char* text);
    // Three-way comparisons, for a stream that holds its terminator.
    int StrCmpFile(CFileBase* file);
    int StrCmp(const char* text);
    int StrICmpFile(CFileBase* file);
    int StrICmp(const char* text);

    // A token is one split character, or a run of other characters. The stream does not copy the list.
    int SetSplitChars(const char* list);
    int SetDefaultSplitChars();
    int SetDefaultSplitCharsW();
    int IsSplitChar(int c) const;
    static int IsEmptyChar(int c);
    int SkipEmptyChars();

    // These replace the content of `file` with terminated text, cut to what it can hold.
    int ReadWord(CFileBase* file);
    int SkipAndReadWord(CFileBase* file);
    int ReadNonSplitWord(CFileBase* file);
    int ReadLine(CFileBase* file);
    int ReadRest(CFileBase* file, int skip_blanks);
    // Reads one byte, or two when the first has its top bit set, and returns which.
    int ReadLetter(char letter[3]);

    // Whether `word` is an item of the comma-separated list.
    static int IsInList(const char* word, const char* split_chars, int case_sensitive);
    // Finds the first line of the form "key = value", in any letter case, whose separator is an item of
    // `split_chars`. GetKeyValue accepts ':' and '='.
    int GetKeyValueFile(CFileBase* file_key, const char* split_chars, CFileBase* file_value);
    int GetKeyValue(const char* key, CFileBase* file_value);

    int PutcW(char16_t unit);
    int CharAtW(int index);
    int SetCharW(int index, char16_t unit);
    int StrLenW();
    int StrCatW(const char16_t* text);
    // Neither writes a terminator. Formatted text is cut at 4095 units.
    int PutStrW(const char16_t* text);
    int PrintfW(const char16_t* format, ...);

    static int WStrLen(const char16_t* text);
    // Only ASCII letters have a case here.
    static char16_t WToLower(char16_t unit);
    static int WStrICmp(const char16_t* a, const char16_t* b);

protected:
    // The length of an open file, whose position is kept; -1 for a folder or a file no stream can hold.
    static int MeasureFile(FILE* fp);

    const char* sp_chars;
    const char16_t* sp_chars_w;

private:
    bool ReadByte(char& byte) { return Read(&byte, 1) == 1; }
    int CompareText(CFileBase* file, bool ignore_case);
};
