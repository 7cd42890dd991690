/*
 * Has the BIOS unpack data from SOURCE and compares the destination byte for byte with what should
 * come out. The tests go through expect_unpacked, which fills the destination with guard bytes,
 * places the packed data and then makes the call, so a wrong byte and a write past the end show up
 * in one comparison. Long mixed data makes a round trip through the packers, while short streams
 * written out here pin down single rules of the formats.
 */
#include "tests/bios/bios_fixture.h"
#include "tests/bios/packers.h"

namespace {

class Unpack : public BiosTest {
protected:
    // Noise, long runs, and repeats from near and from as far back as LZ77 reaches.
    static Bytes sample(u32 size)
    {
        // pack_huffman takes at most 64 different symbols, so the values used here have to stay
        // within that for 8 bits.
        const Bytes noise = random_bytes(200, 60);
        Bytes bytes = noise;
        bytes.resize(4096, 7);
        // The copy starts at offset 4096 and the original at 0, which is the greatest distance
        // that LZ77 can express.
        bytes.insert(bytes.end(), noise.begin(), noise.end());
        // The size has to be at least 4296, or this subtraction wraps around.
        const Bytes tail = random_bytes(size - bytes.size(), 3);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    }

    // Nothing behind the output may change. A byte stored in video memory would spoil its neighbour.
    void expect_unpacked(BiosCall number, const Bytes& packed, u32 dest, Bytes plain, u32 info = 0)
    {
        plain.insert(plain.end(), 24, 0xEE);
        place(dest, Bytes(plain.size(), 0xEE));
        place(SOURCE, packed);
        call(number, {SOURCE, dest, info});
        EXPECT_EQ(bytes_at(dest, plain.size()), plain) << "call 0x" << std::hex << int(number);
    }
};

BIOS_TEST_SUITE(Unpack);

TEST_P(Unpack, ByteFormatsComeBackAsTheyWentIn)
{
    // At 4501 the last byte shares a halfword of video memory with a guard byte, which must still
    // read 0xEE.
    for (const u32 size : {4500, 4501}) {
        const Bytes plain = sample(size);
        const Bytes lz77 = pack_lz77(plain), runs = pack_run_lengths(plain);
        const Bytes differences = pack_differences(plain, 1);
        expect_unpacked(BiosCall::Lz77UnCompWram, lz77, DEST + 1, plain);
        expect_unpacked(BiosCall::Lz77UnCompVram, lz77, VRAM, plain);
        expect_unpacked(BiosCall::RlUnCompWram, runs, DEST + 1, plain);
        expect_unpacked(BiosCall::RlUnCompVram, runs, VRAM, plain);
        expect_unpacked(BiosCall::Diff8bitUnFilterWram, differences, DEST + 1, plain);
        expect_unpacked(BiosCall::Diff8bitUnFilterVram, differences, VRAM, plain);
    }
}

TEST_P(Unpack, WiderFormatsComeBackAsTheyWentIn)
{
    const Bytes plain = sample(4500);
    expect_unpacked(BiosCall::Diff16bitUnFilter, pack_differences(plain, 2), VRAM, plain);
    expect_unpacked(BiosCall::HuffUnComp, pack_huffman(plain, 4), VRAM, plain);
    expect_unpacked(BiosCall::HuffUnComp, pack_huffman(plain, 8), VRAM, plain);
}

TEST_P(Unpack, TheHeadersSizeCutsTheLastItemShort)
{
    // The flags 0x20 announce two literals and then a reference. F0 01 copies 15 + 3 bytes from 1
    // + 1 back, but the size of 5 leaves room for three.
    expect_unpacked(BiosCall::Lz77UnCompWram, {0x10, 5, 0, 0, 0x20, 1, 2, 0xF0, 1}, DEST, {1, 2, 1, 2, 1});
    // 0xFF asks for 127 + 3 sixes, of which three fit.
    expect_unpacked(BiosCall::RlUnCompWram, {0x30, 4, 0, 0, 0, 5, 0xFF, 6}, DEST, {5, 6, 6, 6});
    expect_unpacked(BiosCall::Lz77UnCompVram, {0x10, 0, 0, 0, 0, 1, 2}, VRAM, {});
}

// Packed by hand, so that the compressor and the BIOS cannot share a mistake. The codes are 0 for the first
// leaf, 10 and 11 for the others; the branches begin 10 11 0 0, and the zeros behind them make more leaves.
TEST_P(Unpack, AHuffmanTreeIsReadFromTheHighBitAndFillsWordsFromTheLow)
{
    // The 3 gives the tree (3 + 1) * 2 = 8 bytes, itself included. The last four bytes are one
    // little-endian word, so its high byte 10110000 is read first.
    const auto packed = [](u8 type) {
        return Bytes{type, 4, 0, 0, 3, 0x80, 0xA, 0xC0, 0xB, 0xC, 0, 0, 0, 0, 0, 0b10110000};
    };
    expect_unpacked(BiosCall::HuffUnComp, packed(0x28), VRAM, {0x0B, 0x0C, 0x0A, 0x0A});
    expect_unpacked(BiosCall::HuffUnComp, packed(0x24), VRAM, {0xCB, 0xAA, 0xAA, 0xAA});
}

TEST_P(Unpack, BitFieldsAreWidenedAndOffset)
{
    constexpr u32 INFO = SOURCE - 8;
    constexpr u32 ZEROS_TOO = 1u << 31;
    const struct {
        Bytes source;
        u32 source_width, dest_width, offset;
        Bytes expected;
    } cases[] = {
        {{0b10000101}, 1, 4, 0, {0x01, 0x01, 0x00, 0x10}},
        {{0b10000101}, 1, 4, 6, {0x07, 0x07, 0x00, 0x70}},
        {{0b11100100, 0x03}, 2, 8, 0x10 | ZEROS_TOO, {0x10, 0x11, 0x12, 0x13, 0x13, 0x10, 0x10, 0x10}},
        {{0x0F}, 4, 16, 0x1230, {0x3F, 0x12, 0, 0}},
        {{0xFF, 0}, 8, 32, 0x01000001 | ZEROS_TOO, {0, 1, 0, 1, 1, 0, 0, 1}},
        {{1, 2, 3, 0xFE}, 1, 1, 0, {1, 2, 3, 0xFE}},
    };
    for (const auto& [source, source_width, dest_width, offset, expected] : cases) {
        // The widths share a word with the length, and the offset follows. Fields are taken from
        // the low bit up: at offset 6 a 1 becomes 7, and a 0 stays 0 unless ZEROS_TOO is set.
        place_words(INFO, {source.size() | source_width << 16 | dest_width << 24, offset});
        expect_unpacked(BiosCall::BitUnPack, source, VRAM, expected, INFO);
    }
}

} // namespace
