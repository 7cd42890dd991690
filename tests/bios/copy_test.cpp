/*
 * Tests the two memory copying calls for what they move, for what they refuse to read, for their
 * effect on code already run, and for their cost. The first tests compare memory before and after
 * a call made through BiosTest. CopyCost instead runs endless guest loops for a fixed number of
 * frames and compares how many rounds they complete, so it measures guest time.
 */
#include "tests/bios/bios_fixture.h"

namespace {

constexpr u32 FILL = 1 << 24;
constexpr u32 WORDS = 1 << 26;

using Copy = BiosTest;
BIOS_TEST_SUITE(Copy);

TEST_P(Copy, MovesExactlyTheUnitsAskedFor)
{
    // CpuFastSet rounds its count up to blocks of eight words: 9 words become 16, or 64 bytes, and
    // 35 become 40. The control 0xFAE00000 | 1 sets every bit above the count except FILL and
    // WORDS, and must still move one halfword.
    const struct {
        BiosCall number;
        u32 control, unit, bytes;
    } cases[] = {
        {BiosCall::CpuSet, 0, 2, 0},          {BiosCall::CpuSet, 7, 2, 14},
        {BiosCall::CpuSet, WORDS | 9, 4, 36}, {BiosCall::CpuSet, 0xFAE00000 | 1, 2, 2},
        {BiosCall::CpuFastSet, 0, 4, 0},      {BiosCall::CpuFastSet, 1, 4, 32},
        {BiosCall::CpuFastSet, 8, 4, 32},     {BiosCall::CpuFastSet, 9, 4, 64},
        {BiosCall::CpuFastSet, 16, 4, 64},    {BiosCall::CpuFastSet, WORDS | 35, 4, 160},
    };
    for (const auto [number, control, unit, bytes] : cases) {
        for (const u32 fill : {0u, FILL}) {
            const Bytes source = random_bytes(256);
            Bytes expected = random_bytes(256);
            place(SOURCE, source);
            place(VRAM, expected);
            // A fill repeats the source's first unit. The copy starts 4 bytes into the compared
            // area, so a stray write on either side shows up too.
            for (u32 i = 0; i < bytes; i++)
                expected[4 + i] = source[fill ? i % unit : i];

            call(number, {SOURCE, VRAM + 4, control | fill});
            EXPECT_EQ(bytes_at(VRAM, 256), expected) << std::hex << (control | fill);
        }
    }
}

TEST_P(Copy, TheBiosIsNeverTheSource)
{
    // Describes 4 source bytes to be unpacked from 8 bits to 8 bits, with nothing added. BitUnPack
    // wants this record's address in r2, where the copying calls want their control word.
    place_words(SOURCE, {4 | 8 << 16 | 8 << 24, 0});
    for (const BiosCall number :
         {BiosCall::CpuSet, BiosCall::CpuFastSet, BiosCall::BitUnPack, BiosCall::Lz77UnCompWram,
          BiosCall::HuffUnComp, BiosCall::RlUnCompVram, BiosCall::Diff16bitUnFilter}) {
        call(number, {0, DEST, number == BiosCall::BitUnPack ? SOURCE : 8});
        // Address 0 lies in the BIOS, and none of its contents may reach the destination.
        EXPECT_EQ(bytes_at(DEST, 32), Bytes(32)) << int(number);
    }
}

// A store-multiple would hide all but the last of a block's words from the recompiler.
TEST_P(Copy, ReplacedCodeNeverRunsStale)
{
    constexpr u32 SPIN = 0xEAFFFFFE;         // b .
    constexpr u32 SPIN_AT_NEXT = 0xEAFFFFFF; // b . + 4
    constexpr u32 BLOCK_WORDS = 8;
    for (const u32 fill : {0u, FILL}) {
        for (u32 position = 0; position < BLOCK_WORDS; position++) {
            // Each round has a block of its own, so no code from an earlier round has run there.
            const u32 block = IWRAM + 64 * position + (fill ? 0x1000 : 0);
            const auto run_and_see_where_it_spins = [&] {
                go_to(block + 4 * position, InstructionSet::Arm);
                run_frames();
                return r(SLOT_PC) - block;
            };
            // The word behind the block stays a plain spin and catches the guest after the
            // replacement: each new instruction jumps to the next, until it stops at 4 * 8 = 32.
            place_words(block, {SPIN}, BLOCK_WORDS + 1);
            // This run is needed to get the old code executed at this position before it is
            // replaced.
            ASSERT_EQ(run_and_see_where_it_spins(), 4 * position);

            place_words(SOURCE, {SPIN_AT_NEXT}, BLOCK_WORDS);
            call(BiosCall::CpuFastSet, {SOURCE, block, BLOCK_WORDS | fill});
            EXPECT_EQ(run_and_see_where_it_spins(), 4 * BLOCK_WORDS);
        }
    }
}

// Guest cycles, not the host's time: games plan their frames around these calls.
class CopyCost : public GuestTest {
protected:
    // How often the loop, run from internal work RAM, comes round in a few frames. It counts in r11.
    double rounds(GuestCode loop, u32 control)
    {
        restart();
        place(IWRAM, loop);
        go_to(IWRAM, loop.set);
        r(10) = control;
        run_frames(4);
        return r(11);
    }
};

// The addresses and the count are loaded anew in each round, because the loops written by hand use
// them up.
#define COPY_LOOP(copy)                                                                                      \
    ARM_GUEST("0: mov r0, #0x02000000; mov r1, #0x06000000; mov r2, r10\n" copy "\n add r11, r11, #1; b 0b")

TEST_F(CopyCost, IsCloseToThatOfAHandWrittenLoop)
{
    constexpr u32 COUNT = 1024;
    const GuestCode set = COPY_LOOP("svc 0x0B0000");
    const GuestCode fast_set = COPY_LOOP("svc 0x0C0000");
    const struct {
        GuestCode call;
        u32 flags;
        GuestCode by_hand;
    } cases[] = {
        {set, 0, COPY_LOOP("1: ldrh r3, [r0], #2; strh r3, [r1], #2; subs r2, #1; bne 1b")},
        {set, WORDS | FILL, COPY_LOOP("1: str r3, [r1], #4; subs r2, #1; bne 1b")},
        {fast_set, 0, COPY_LOOP("1: ldmia r0!, {r3-r9, r12}; stmia r1!, {r3-r9, r12}; subs r2, #8; bne 1b")},
        {fast_set, FILL, COPY_LOOP("1: stmia r1!, {r3-r9, r12}; subs r2, #8; bne 1b")},
    };
    for (const auto& [call, flags, by_hand] : cases)
        EXPECT_LT(rounds(by_hand, COUNT) / rounds(call, COUNT | flags), 1.6) << std::hex << flags;
}

} // namespace
