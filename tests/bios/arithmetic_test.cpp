/*
 * Checks the BIOS's arithmetic calls against the same sums done by the host, mostly in floating
 * point. Arguments go in through registers, or as packed records placed at SOURCE, with results
 * read from r0 or from DEST. Where the BIOS rounds, a small tolerance is allowed; division, square
 * roots and the background's start point must match exactly. expect_matrix() is shared by the two
 * affine calls and hands back the values as written, so that a test can go on calculating with
 * them.
 */
#include "tests/bios/bios_fixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double TURN = 0x10000;
constexpr double RADIANS = 2 * std::numbers::pi / TURN; // in one unit of angle

using Arithmetic = BiosTest;
BIOS_TEST_SUITE(Arithmetic);

TEST_P(Arithmetic, DividesWithTheOperandsEitherWayRound)
{
    // INT32_MIN is not paired with -1, as that quotient would overflow on the host too. C++
    // truncates towards zero, so -7 by 2 expects -3, a remainder of -1, and 3 as the absolute
    // quotient.
    const s32 cases[][2] = {{7, 2}, {-7, 2}, {7, -2}, {-1234, -10}, {0, 5}, {INT32_MAX, 1}, {INT32_MIN, 3}};
    for (const auto [dividend, divisor] : cases) {
        const auto results = [] { return std::array<s32, 3>{s32(r(0)), s32(r(1)), s32(r(3))}; };
        const std::array expected = {dividend / divisor, dividend % divisor, std::abs(dividend / divisor)};
        call(BiosCall::Div, {dividend, divisor});
        EXPECT_EQ(results(), expected);
        // DivArm takes the same operands in the opposite order.
        call(BiosCall::DivArm, {divisor, dividend});
        EXPECT_EQ(results(), expected);
    }
}

TEST_P(Arithmetic, SquareRootRoundsDown)
{
    // Each root is tried at its square and just below. 46341 is the first whose square passes
    // INT32_MAX; the square of 65536 wraps to 0 as a u32, while one less is the largest input,
    // with root 65535.
    for (const u64 root : {1, 2, 3, 255, 256, 1000, 46341, 65535, 65536})
        for (const u32 value : {root * root - 1, root * root})
            EXPECT_EQ(call(BiosCall::Sqrt, {value}), u32(std::sqrt(double(value)))) << value;
}

TEST_P(Arithmetic, ArcTangentIsWithinOneUnit)
{
    // A tangent of 1.0; its angle is an eighth of a turn, 0x2000.
    constexpr double ONE = 0x4000;
    // The remainder is -2 below zero and 1 above, which makes the steps 2046 and 2049. After the
    // first value, none is a multiple of 0x800.
    for (s32 tangent = -0x8000; tangent < 0x8000; tangent += 0x800 + tangent % 3)
        EXPECT_NEAR(s32(call(BiosCall::ArcTan, {tangent})), std::atan(tangent / ONE) / RADIANS, 1) << tangent;
}

TEST_P(Arithmetic, ArcTangentOfAPointCoversTheWholeTurn)
{
    const s32 coordinates[] = {-0x8000, -5000, -1, 0, 1, 77, 0x4000, 3'000'000};
    for (const s32 x : coordinates) {
        for (const s32 y : coordinates) {
            const u32 angle = call(BiosCall::ArcTan2, {x, y});
            EXPECT_LT(angle, TURN);
            // Angles are compared round the circle: 0xFFFF against an expected angle just below 0
            // differs by about 1, not by a whole turn.
            EXPECT_NEAR(std::remainder(angle - std::atan2(y, x) / RADIANS, TURN), 0, 1) << x << ", " << y;
        }
    }
}

// Each is a record's scale_x, scale_y and angle.
constexpr s16 TRANSFORMS[][3] = {
    {0x100, 0x100, 0}, {0x200, 0x80, 0x4000}, {-0x155, 0x3A0, 0x15FF}, {0x1000, -0x700, -0x5D00}};

// PA, PB, PC and PD, lying `stride` bytes apart.
std::array<s16, 4> expect_matrix(const u8* bytes, u32 stride, const s16 (&transform)[3])
{
    const auto [scale_x, scale_y, angle] = transform;
    // Only the angle's high byte counts, so 0x15FF is taken as 0x1500. The mask also turns the
    // negative -0x5D00 into 0xA300, the same direction.
    const double sin = std::sin((angle & 0xFF00) * RADIANS), cos = std::cos((angle & 0xFF00) * RADIANS);
    // For scales 0x200 and 0x80 at a quarter turn, the cosine is 0 and the sine 1, which gives 0,
    // -0x200, 0x80 and 0.
    const double expected[] = {scale_x * cos, -scale_x * sin, scale_y * sin, scale_y * cos};
    std::array<s16, 4> matrix;
    for (u32 i = 0; i < matrix.size(); i++) {
        matrix[i] = halfword_at(bytes + i * stride);
        EXPECT_NEAR(matrix[i], expected[i], 1.2) << "angle " << angle << ", parameter " << i;
    }
    return matrix;
}

TEST_P(Arithmetic, SpriteMatricesAreWrittenAtTheStride)
{
    constexpr u32 COUNT = std::size(TRANSFORMS);
    for (u32 i = 0; i < COUNT; i++)
        place_record(SOURCE + 8 * i, TRANSFORMS[i]);

    for (const u32 stride : {2, 8}) {
        place(DEST, Bytes(256, 0xEE));
        call(BiosCall::ObjAffineSet, {SOURCE, DEST, COUNT, stride});
        Bytes written = bytes_at(DEST, 256);
        for (u32 i = 0; i < COUNT; i++)
            expect_matrix(&written[4 * stride * i], stride, TRANSFORMS[i]);
        // Once the parameters are painted over with the filler, the whole area must be filler
        // again. This shows that the gaps at stride 8, and the bytes behind the last matrix, were
        // not written.
        for (u32 i = 0; i < 4 * COUNT; i++)
            halfword_at(&written[stride * i]) = 0xEEEE;
        EXPECT_EQ(written, Bytes(256, 0xEE));
    }
}

TEST_P(Arithmetic, BackgroundTransformPutsTheMapPointAtTheScreenPoint)
{
    constexpr u32 COUNT = std::size(TRANSFORMS);
    constexpr s32 MAP[] = {0x12345, -0x6789};
    constexpr s16 SCREEN[] = {120, -33};
    for (u32 i = 0; i < COUNT; i++) {
        // A record takes 20 bytes: two words of map point, two halfwords of screen point, then the
        // scales and angle, with two bytes of padding.
        place_record(SOURCE + 20 * i, MAP);
        place_record(SOURCE + 20 * i + 8, SCREEN);
        place_record(SOURCE + 20 * i + 12, TRANSFORMS[i]);
    }

    call(BiosCall::BgAffineSet, {SOURCE, DEST, COUNT});
    for (u32 i = 0; i < COUNT; i++) {
        const Bytes written = bytes_at(DEST + 16 * i, 16);
        const auto [pa, pb, pc, pd] = expect_matrix(written.data(), 2, TRANSFORMS[i]);
        // This can be exact because it uses the rounded parameters that the call wrote, not the
        // ideal ones.
        EXPECT_EQ(s32(word_at(&written[8])) + pa * SCREEN[0] + pb * SCREEN[1], MAP[0]);
        EXPECT_EQ(s32(word_at(&written[12])) + pc * SCREEN[0] + pd * SCREEN[1], MAP[1]);
    }
    EXPECT_EQ(word(DEST + 16 * COUNT), 0u);
}

TEST_P(Arithmetic, MidiKeysAreEquallyTempered)
{
    constexpr u32 FREQUENCY = 13379 * 1024 * 64;
    // The frequency is the record's second word.
    place_words(SOURCE, {0, FREQUENCY});
    for (const u32 key : {0, 11, 60, 69, 127, 178}) {
        for (const u32 fine : {0, 128, 255}) {
            // Key 180 would give the frequency itself, and every 12 keys below halve it. Key 60 is
            // ten octaves down: 13379 * 64 = 856256.
            const double expected = FREQUENCY / std::exp2((180 - key - fine / 256.0) / 12);
            EXPECT_NEAR(call(BiosCall::MidiKey2Freq, {SOURCE, key, fine}), expected, 1 + expected / 2000);
        }
    }
}

} // namespace
