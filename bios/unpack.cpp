// The calls that unpack data: BitUnPack, LZ77, Huffman, run lengths and difference filters.
#include "bios/abi.h"
#include "bios/writers.h"

#include <algorithm>

namespace {

constexpr u32 HEADER_BYTES = 4;

// The BIOS does not give itself away, so a null pointer unpacks to nothing.
bool in_bios(const u8* source)
{
    return region_of(address_of(source)) < REGION_EWRAM;
}

u32 plain_size(const u8* source)
{
    return in_bios(source) ? 0 : unpacked_size(word_at(source));
}

// A flag byte announces eight items, highest bit first: a plain byte, or a stretch of earlier output.
template <class Writer>
void unpack_lz77(const u8* source, Writer out)
{
    s32 left = plain_size(source);
    source += HEADER_BYTES;
    while (left > 0) {
        const u32 flags = *source++;
        for (u32 flag = 0x80; flag != 0 && left > 0; flag >>= 1) {
            if (!(flags & flag)) {
                out.put(*source++);
                left--;
                continue;
            }
            const u32 match = source[0] << 8 | source[1];
            source += 2;
            const u32 distance = bits(match, 0, LZ77_DISTANCE_BITS) + 1;
            s32 length = std::min<s32>((match >> LZ77_DISTANCE_BITS) + LZ77_MIN_LENGTH, left);
            left -= length;
            do
                out.put(out.recall(distance));
            while (--length);
        }
    }
}

// A flag byte announces one byte to be repeated, or several plain ones.
template <class Writer>
void unpack_run_lengths(const u8* source, Writer out)
{
    constexpr u32 REPEAT = 0x80;
    constexpr u32 MIN_REPEATS = 3;

    s32 left = plain_size(source);
    source += HEADER_BYTES;
    while (left > 0) {
        const u32 flag = *source++;
        s32 length = std::min<s32>(flag & REPEAT ? flag - REPEAT + MIN_REPEATS : flag + 1, left);
        left -= length;
        if (flag & REPEAT) {
            const u32 byte = *source++;
            while (length--)
                out.put(byte);
        } else {
            while (length--)
                out.put(*source++);
        }
    }
}

template <class Unit, class Writer>
void unpack_differences(const u8* source, Writer out)
{
    const Unit* difference = reinterpret_cast<const Unit*>(source + HEADER_BYTES);
    u32 sum = 0;
    for (s32 left = plain_size(source); left > 0; left -= sizeof(Unit)) {
        sum += *difference++;
        out.put(sum);
    }
}

// A node of a Huffman tree says how far ahead the pair of its children lies, and which of them are leaves.
const u8* huffman_child(const u8* node, u32 branch)
{
    const u8* own_pair = node - (address_of(node) & 1);
    return own_pair + 2 * (bits(*node, 0, 6) + 1) + branch;
}

bool huffman_child_is_leaf(const u8* node, u32 branch)
{
    return *node & (0x80 >> branch);
}

} // namespace

extern "C" {

void bit_unpack(const u8* source, void* dest, const BitUnPackInfo* info)
{
    if (in_bios(source))
        return;

    const u32 width = info->source_width;
    const u32 offset = info->offset & ~UNPACK_OFFSET_ZEROS;
    const u32 zero = info->offset & UNPACK_OFFSET_ZEROS ? offset : 0;
    FieldWriter out(dest, info->dest_width);
    for (const u8* end = source + info->source_bytes; source != end; source++) {
        const u32 byte = *source;
        for (u32 low = 0; low < 8; low += width) {
            const u32 unit = bits(byte, low, width);
            out.put(unit ? unit + offset : zero);
        }
    }
}

// The header is followed by the tree's size in pairs, less one; the tree; and words of branches to take.
void huffman_unpack(const u8* source, void* dest)
{
    const u32 end = address_of(dest) + plain_size(source);
    const u8* const tree = source + HEADER_BYTES;
    const u8* const root = tree + 1;
    const u8* stream = tree + 2 * (*tree + 1);

    FieldWriter out(dest, bits(*source, 0, 4));
    const u8* node = root;
    for (; out.address() < end; stream += 4) {
        u32 branches = word_at(stream);
        for (u32 left = 32; left != 0; left--, branches <<= 1) {
            const u32 branch = branches >> 31;
            const bool leaf = huffman_child_is_leaf(node, branch);
            node = huffman_child(node, branch);
            if (!leaf)
                continue;
            out.put(*node);
            if (out.address() >= end)
                return;
            node = root;
        }
    }
}

void lz77_to_wram(const u8* source, void* dest)
{
    unpack_lz77(source, DirectWriter<u8>(dest));
}

void lz77_to_vram(const u8* source, void* dest)
{
    unpack_lz77(source, PairingWriter(dest));
}

void run_length_to_wram(const u8* source, void* dest)
{
    unpack_run_lengths(source, DirectWriter<u8>(dest));
}

void run_length_to_vram(const u8* source, void* dest)
{
    unpack_run_lengths(source, PairingWriter(dest));
}

void differences8_to_wram(const u8* source, void* dest)
{
    unpack_differences<u8>(source, DirectWriter<u8>(dest));
}

void differences8_to_vram(const u8* source, void* dest)
{
    unpack_differences<u8>(source, PairingWriter(dest));
}

void differences16_unpack(const u8* source, void* dest)
{
    unpack_differences<u16>(source, DirectWriter<u16>(dest));
}

} // extern "C"
