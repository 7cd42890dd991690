/*
 * Checks the smoothing scaler against a slow second implementation that is written for plainness.
 * Mix works channel by channel, Mix2 and Mix4 turn fixed-point positions into weights for it, and
 * Filtered picks the blend for one position. The blend functions are compared first with random
 * input, then whole scaled pictures pixel by pixel. Both random generators have fixed seeds, so a
 * failure comes back on the next run.
 */
#include "app/scale2xsai.h"
#include "tests/app/test_surface.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

namespace {

// One source pixel in 16.16 fixed point. Positions keep the pixel number in the upper half and the
// fraction in the lower.
constexpr int ONE = 0x10000;

struct Share {
    u16 pixel;
    int thirty_seconds;
};

// Channel by channel.
u16 Mix(std::initializer_list<Share> shares)
{
    u16 mixed = 0;
    for (const u32 channel : {0xF800, 0x07E0, 0x001F}) {
        int sum = 0;
        for (const Share& share : shares)
            sum += get_field(share.pixel, channel) * share.thirty_seconds;
        // The weights of a blend add up to 32, so a channel never exceeds its largest share. The
        // division drops the remainder.
        mixed |= make_field(channel, sum / 32);
    }
    return mixed;
}

u16 Mix2(u16 a, u16 b, int t)
{
    // 65536 / 2048 = 32, so the fraction becomes a weight from 0 to 31. A distance of exactly ONE
    // wraps to 0 and gives plain a.
    const int f = t % ONE / 2048;
    return Mix({{a, 32 - f}, {b, f}});
}

u16 Mix4(u16 a, u16 b, u16 c, u16 d, int tx, int ty)
{
    // The four weights always add up to 32. Halfway in both directions fx and fy are 16 and fxy is
    // 8, which leaves 8 for each pixel.
    const int fx = tx / 2048, fy = ty / 2048, fxy = fx * fy / 32;
    return Mix({{a, 32 - fx - fy + fxy}, {b, fx - fxy}, {c, fy - fxy}, {d, fxy}});
}

struct Source {
    int width, height;
    std::vector<u16> pixels;

    u16 at(int x, int y) const
    {
        // Positions beyond an edge repeat the edge pixel, since Filtered looks up to two pixels
        // past its own.
        return pixels[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
    }
};

// The rules, applied afresh to one position in the source.
u16 Filtered(const Source& source, int w, int h)
{
    const auto near = [&](int dx, int dy) { return source.at(w / ONE + dx, h / ONE + dy); };
    const u16 A = near(0, 0), B = near(1, 0), C = near(0, 1), D = near(1, 1);
    const u16 E = near(0, -1), F = near(1, -1), G = near(-1, 0), H = near(-1, 1);
    const u16 I = near(2, 0), J = near(2, 1), K = near(0, 2), L = near(1, 2);
    const int x1 = w % ONE, y1 = h % ONE, x2 = ONE - x1, y2 = ONE - y1;
    const int mx = x1 / 2 + ONE / 4, my = y1 / 2 + ONE / 4;

    // One diagonal has equal ends and the other does not, so the two flags exclude each other. If
    // both diagonals match, or neither does, no rule applies and all four pixels are blended.
    const bool falling = A == D && B != C;
    const bool rising = B == C && A != D;
    const struct {
        bool applies;
        u16 from, towards;
        int by;
    } rules[] = {
        {falling && y1 <= mx && A == J && A != E, A, B, mx - y1},
        {falling && y1 >= mx && A == G && A != L, A, C, y1 - mx},
        {falling && x1 >= my && A == E && A != J, A, B, x1 - my},
        {falling && x1 <= my && A == L && A != G, A, C, my - x1},
        {falling && y1 >= x1, A, C, y1 - x1},
        {falling, A, B, x1 - y1},
        {rising && y2 >= mx && B == H && B != F, B, A, y2 - mx},
        {rising && y2 <= mx && B == I && B != K, B, D, mx - y2},
        {rising && x2 >= my && B == F && B != H, B, A, x2 - my},
        {rising && x2 <= my && B == K && B != I, B, D, my - x2},
        {rising && y2 >= x1, B, A, y2 - x1},
        {rising, B, D, x1 - y2},
    };
    // The order matters, because the first rule that applies decides. The last falling and the
    // last rising entry catch whatever the more specific ones above them left over.
    for (const auto& rule : rules) {
        if (rule.applies)
            return Mix2(rule.from, rule.towards, rule.by);
    }
    return Mix4(A, B, C, D, x1, y1);
}

TEST(Scale2xSaI, BlendsKeepTheChannelsApart)
{
    // Half of 31 is 15 and half of 63 is 31, rounded down, which packs to 0x7BEF.
    EXPECT_EQ(Blend2Rgb565(0x0000, 0xFFFF, 0x8000), 0x7BEF);
    std::mt19937 random(1);
    for (int trial = 0; trial < 2000; ++trial) {
        const u16 a = random(), b = random(), c = random(), d = random(), tx = random(), ty = random();
        ASSERT_EQ(Blend2Rgb565(a, a, tx), a);
        ASSERT_EQ(Blend2Rgb565(a, b, tx), Mix2(a, b, tx));
        ASSERT_EQ(Blend4Rgb565(a, b, c, d, tx, ty), Mix4(a, b, c, d, tx, ty));
    }
}

TEST(Scale2xSaI, FollowsTheRulesAtEverySize)
{
    // So few colours that every rule is met many times.
    constexpr u16 COLOURS[] = {0xF800, 0x07E5, 0x39DF};
    std::mt19937 random(2);
    Source source{40, 30, std::vector<u16>(40 * 30)};
    for (u16& pixel : source.pixels)
        pixel = COLOURS[random() % std::size(COLOURS)];
    const int w_finish = (source.width - 1) * ONE;
    const int h_finish = (source.height - 1) * ONE;

    // Where the step is exact, as in the first three, the last column and row stay blank.
    for (const auto& [width, height] :
         {std::pair{40, 30}, {79, 59}, {157, 117}, {120, 90}, {211, 47}, {17, 11}}) {
        TestSurface surface(width, height, TestSurface::Turned);
        const CGraphics& graph = surface.graph;
        // The steps are doubled because the scaler takes them in bytes and a pixel has two. On
        // turned memory the line step is negative, so that is covered as well.
        Scale2xSaI(source.pixels.data(), source.width * 2, 0, graph.vram, graph.line_step * 2,
                   graph.x_step * 2, width, height, source.width, source.height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The step is rounded down before it is multiplied. At width 120 it is 21478, and
                // the last column lands at 2555882, just short of 2555904, so it is drawn. At
                // width 40 the step is exactly ONE and the last column reaches w_finish.
                const int w = x * (w_finish / (width - 1));
                const int h = y * (h_finish / (height - 1));
                const u16 expected =
                    w < w_finish && h < h_finish ? Filtered(source, w, h) : TestSurface::BLANK;
                ASSERT_EQ(surface.at(x, y), expected) << x << ',' << y << " of " << width << 'x' << height;
            }
        }
    }
}

} // namespace
