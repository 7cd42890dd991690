// Packs data, while compiling, into the LZ77 form that the BIOS unpacks.
#pragma once

#include "bios/abi.h"

template <u32 capacity>
struct ByteBuffer {
    alignas(4) u8 bytes[capacity]{};
    u32 size = 0;

    constexpr void append(u32 byte) { bytes[size++] = byte; }
};

// Remembers where each hash of three bytes was last seen: quick, and good enough for pictures.
class MatchFinder {
public:
    struct Match {
        u32 distance = 0;
        u32 length = 0;
    };

    constexpr MatchFinder(const u8* data, u32 size) : data(data), size(size) {}

    constexpr Match find(u32 at)
    {
        if (at + LZ77_MIN_LENGTH > size)
            return {};
        u32& seen = last_seen[(data[at] * 961 + data[at + 1] * 31 + data[at + 2]) % HASHES];
        Match match{at - seen};
        seen = at;
        if (match.distance < MIN_DISTANCE || match.distance > 1 << LZ77_DISTANCE_BITS)
            return {};

        const u32 end = size - at < LZ77_MAX_LENGTH ? size : at + LZ77_MAX_LENGTH;
        for (u32 i = at; i < end && data[i] == data[i - match.distance]; i++)
            match.length++;
        return match;
    }

private:
    static constexpr u32 HASHES = 1021;
    static constexpr u32 MIN_DISTANCE = 2; // the console cannot repeat the very last byte in video memory

    const u8* data;
    u32 size;
    u32 last_seen[HASHES]{};
};

template <u32 size>
constexpr auto lz77_pack(const u8 (&data)[size])
{
    ByteBuffer<size + size / 8 + 8> out;
    for (u32 low = 0; low < 32; low += 8)
        out.append(packed_header(Packing::Lz77, size) >> low);

    MatchFinder finder(data, size);
    for (u32 at = 0; at < size;) {
        u8& flags = out.bytes[out.size++];
        for (u32 flag = 0x80; flag != 0 && at < size; flag >>= 1) {
            const auto [distance, length] = finder.find(at);
            if (length < LZ77_MIN_LENGTH) {
                out.append(data[at++]);
                continue;
            }
            const u32 match = (length - LZ77_MIN_LENGTH) << LZ77_DISTANCE_BITS | (distance - 1);
            flags |= flag;
            out.append(match >> 8);
            out.append(match);
            at += length;
        }
    }
    return out;
}

// The `bytes` of what `make` returns, packed into no more room than they need.
template <auto make>
constexpr auto PACKED = [] {
    constexpr auto roomy = lz77_pack(make().bytes);
    ByteBuffer<roomy.size> exact;
    while (exact.size < roomy.size)
        exact.append(roomy.bytes[exact.size]);
    return exact;
}();
