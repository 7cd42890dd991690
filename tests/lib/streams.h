// Streams from and to strings.
#pragma once

#include "lib/mem.h"

#include <string>

// A stream that holds exactly these bytes and has room for no more. Its block is on the heap, where the
// sanitizer sees any access beyond it.
class FixedStream : public CMem {
public:
    explicit FixedStream(std::string_view bytes)
    {
        Malloc(bytes.size());
        bytes.copy(GetRawBuf(), bytes.size());
        SetSize(bytes.size());
    }
};

inline std::string content_of(CFileBase& stream)
{
    const int offset = stream.GetOffset();
    std::string bytes(stream.GetSize(), '?');
    stream.Seek(0);
    stream.Read(bytes.data(), bytes.size());
    stream.Seek(offset);
    return bytes;
}

inline std::string terminated(std::string_view text)
{
    return std::string(text) + '\0';
}

inline std::string terminated(std::u16string_view text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2) + '\0' + '\0';
}

// Bytes in which a block that is misplaced by any power of two shows.
inline std::string pattern(size_t length)
{
    std::string bytes(length, 0);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = i % 251;
    return bytes;
}
