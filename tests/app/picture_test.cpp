/*
 * Draws known frames onto bordered test surfaces and works out from the resulting pixels whether
 * size, position, direction and filter were right. Draw goes through the same order as a real
 * picture needs: size first, then the scale table for that size, then the drawing. Most checks
 * rely on a frame whose colours are pixel numbers, so that a colour read back tells which source
 * pixel it came from.
 */
#include "app/picture.h"
#include "core/hardware.h"
#include "platform/types.h"
#include "tests/app/test_surface.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Each pixel's colour is its number.
std::vector<u16> NumberedFrame()
{
    // 240 by 160 gives the numbers 0 to 38399. They fit in 16 bits without repeating and never
    // reach 0xFFFF, which TestSurface takes as blank.
    std::vector<u16> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::iota(frame.begin(), frame.end(), 0);
    return frame;
}

void Draw(const std::vector<u16>& frame, TestSurface& surface, int scale, int direction, bool filter = false)
{
    CGbaConfig config;
    config.scale = scale;
    config.screen_dir = direction;
    config.use_2xsai = filter;
    const CGraphics& graph = surface.graph;
    // The direction goes through config.Direction(), not the raw setting, since CASES also holds a
    // value outside the known ones.
    const PictureSize size =
        GetPictureSize(scale, config.Direction(), graph.screen_width, graph.screen_height);
    std::vector<u16> table(graph.screen_width * graph.screen_height);
    BuildScaleTable(size.width, size.height, table.data());
    DrawPicture(frame.data(), graph, config, table.data());
}

struct Case {
    int scale;
    int direction;
    POINT surface;
    POINT corner; // of the picture, the top left one as the surface lies
    POINT size;
};

// Sizes and corners round down. Fitting 240 by 160 into 640 by 480 gives a height of 640 * 160 /
// 240 = 426 and a top edge of (480 - 426) / 2 = 27. The row with 9 and 3 must come out like an
// unscaled upright picture, and a doubled picture that does not fit falls back to its plain size.
constexpr Case CASES[] = {
    {SCALE_NONE, DIR_UPRIGHT, {240, 320}, {0, 80}, {240, 160}},
    {SCALE_NONE, DIR_TURNED_LEFT, {240, 320}, {40, 40}, {160, 240}},
    {SCALE_NONE, DIR_TURNED_RIGHT, {321, 241}, {80, 0}, {160, 240}},
    {9, 3, {320, 240}, {40, 40}, {240, 160}},
    {SCALE_DOUBLE, DIR_UPRIGHT, {480, 640}, {0, 160}, {480, 320}},
    {SCALE_DOUBLE, DIR_TURNED_LEFT, {480, 640}, {80, 80}, {320, 480}},
    {SCALE_DOUBLE, DIR_TURNED_RIGHT, {720, 480}, {200, 0}, {320, 480}},
    {SCALE_DOUBLE, DIR_UPRIGHT, {320, 240}, {40, 40}, {240, 160}},
    {SCALE_DOUBLE, DIR_TURNED_LEFT, {480, 320}, {160, 40}, {160, 240}},
    {SCALE_DOUBLE, DIR_TURNED_LEFT, {320, 480}, {80, 120}, {160, 240}},
    {SCALE_STRETCH, DIR_UPRIGHT, {240, 320}, {0, 0}, {240, 320}},
    {SCALE_STRETCH, DIR_TURNED_LEFT, {301, 243}, {0, 0}, {301, 243}},
    {SCALE_STRETCH, DIR_TURNED_RIGHT, {301, 243}, {0, 0}, {301, 243}},
    {SCALE_FIT, DIR_UPRIGHT, {800, 480}, {40, 0}, {720, 480}},
    {SCALE_FIT, DIR_UPRIGHT, {640, 480}, {0, 27}, {640, 426}},
    {SCALE_FIT, DIR_TURNED_LEFT, {240, 320}, {13, 0}, {213, 320}},
    {SCALE_FIT, DIR_TURNED_RIGHT, {240, 320}, {13, 0}, {213, 320}},
};

// Whether output pixel `index` of `count` may show source pixel `shown` of `source_count`. Where the exact
// position is a whole number, single precision may fall just short of it.
bool Samples(int shown, int source_count, int index, int count)
{
    const int exact = index * source_count / count;
    // With 160 rows spread over 426, output row 213 falls exactly on source row 80, and 79 is
    // accepted too. Whole multiples such as 480 from 240 get no such allowance.
    const bool on_boundary = index * source_count % count == 0 && count % source_count != 0;
    return shown == exact || (on_boundary && shown == exact - 1);
}

int WrongPixels(const TestSurface& surface, const Case& test)
{
    const auto [across, down] = test.size;
    int wrong = 0;
    for (int y = 0; y < down; ++y) {
        for (int x = 0; x < across; ++x) {
            // Split below into a column by the remainder and a row by the quotient of
            // SCREEN_WIDTH. A pixel left blank reads 65535, which would be row 273 and so counts
            // as wrong.
            const int shown = surface.at(test.corner.x + x, test.corner.y + y);
            const auto is = [=](int column, int columns, int row, int rows) {
                return Samples(shown % SCREEN_WIDTH, SCREEN_WIDTH, column, columns) &&
                       Samples(shown / SCREEN_WIDTH, SCREEN_HEIGHT, row, rows);
            };
            // Turned left, source columns run from the bottom up and rows from left to right.
            // Turned right, columns run downwards and rows from right to left.
            if (test.direction == DIR_TURNED_LEFT)
                wrong += !is(down - 1 - y, down, x, across);
            else if (test.direction == DIR_TURNED_RIGHT)
                wrong += !is(y, down, across - 1 - x, across);
            else
                wrong += !is(x, across, y, down);
        }
    }
    return wrong;
}

TEST(Picture, IsScaledTurnedAndCentred)
{
    const std::vector<u16> frame = NumberedFrame();
    for (const Case& test : CASES) {
        for (const auto memory : {TestSurface::Plain, TestSurface::Turned}) {
            SCOPED_TRACE(testing::Message() << "case " << &test - CASES << ", memory " << memory);
            TestSurface surface(test.surface.x, test.surface.y, memory);
            Draw(frame, surface, test.scale, test.direction);
            EXPECT_EQ(WrongPixels(surface, test), 0);
            // WrongPixels looks only inside the expected rectangle. An exact count of drawn pixels
            // shows that nothing was written around it.
            EXPECT_EQ(surface.pixels_drawn(), test.size.x * test.size.y);
        }
    }
}

TEST(Picture, ASmallSurfaceShowsTheMiddleOfAnUnscaledFrame)
{
    TestSurface surface(200, 100);
    Draw(NumberedFrame(), surface, SCALE_NONE, DIR_UPRIGHT);
    // The surface lacks 40 columns and 60 rows, half of them on each side. So it starts at column
    // 20 of row 30 and ends at column 219 of row 129.
    EXPECT_EQ(surface.at(0, 0), 30 * SCREEN_WIDTH + 20);
    EXPECT_EQ(surface.at(199, 99), 129 * SCREEN_WIDTH + 219);
}

TEST(Picture, TheFilterServesOnlyTheFreeModesAndTurnsWithThem)
{
    constexpr u16 GREY = 0x8410;
    std::vector<u16> frame(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        frame[y * SCREEN_WIDTH] = GREY;

    TestSurface doubled(480, 320);
    Draw(frame, doubled, SCALE_DOUBLE, DIR_UPRIGHT, true);
    // Column 1 of a doubled picture still repeats source column 0. The filter would have blended
    // it with the black column beside it.
    EXPECT_EQ(doubled.at(1, 100), GREY);

    // The frame's first column lies along the bottom, and fades upwards.
    TestSurface turned(320, 479);
    // The height of 479 makes the filter's step exactly half a pixel: 239 columns over 478 steps.
    // From the bottom up, the three rows checked lie at columns 0, 0.5 and 1.
    Draw(frame, turned, SCALE_STRETCH, DIR_TURNED_LEFT, true);
    EXPECT_EQ(turned.at(100, 478), GREY);
    // Red, green and blue of this grey are all even, so halving the whole number halves each
    // channel without a bit slipping into the next.
    EXPECT_EQ(turned.at(100, 477), GREY / 2);
    EXPECT_EQ(turned.at(100, 476), 0);
}

TEST(Picture, StaysInsideASurfaceOfAnySize)
{
    // Black differs from the blank colour, so any pixel written into the margin is noticed.
    const std::vector<u16> frame(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    // At the last two, the filter's rounded step would reach further than the size asked for.
    for (const POINT size : {POINT{1, 1}, {2, 1}, {99, 77}, {241, 243}, {161, 239}, {5001, 3}, {3, 5001}}) {
        for (const int scale : {SCALE_NONE, SCALE_DOUBLE, SCALE_STRETCH, SCALE_FIT}) {
            for (const int direction : {DIR_UPRIGHT, DIR_TURNED_LEFT, DIR_TURNED_RIGHT}) {
                TestSurface surface(size.x, size.y);
                Draw(frame, surface, scale, direction, false);
                Draw(frame, surface, scale, direction, true);
                EXPECT_TRUE(surface.margin_is_blank())
                    << size.x << 'x' << size.y << ", scale " << scale << ", direction " << direction;
            }
        }
    }
}

} // namespace
