/*
 * Lays out the on-screen buttons for many surface sizes and all three directions, then checks
 * where they lie, how they are drawn and which points hit them. Layout comes first, and i_graph
 * has to point to a surface before DrawAll. Bearing and SharedPoints turn pairs of rectangles into
 * a compass word and a number of common points, so the tests need no coordinates of their own for
 * most sizes.
 */
#include "app/gbaconfig.h"
#include "app/screenpad.h"
#include "tests/app/test_surface.h"

#include <gtest/gtest.h>

namespace {

constexpr int DIRECTIONS[] = {DIR_UPRIGHT, DIR_TURNED_LEFT, DIR_TURNED_RIGHT};

// Which way `to` lies from `from`.
std::string Bearing(const RECT& from, const RECT& to)
{
    if (from.top == to.top)
        return to.left > from.left ? "east" : "west";
    // Neither a shared top nor a shared left edge means the two buttons do not line up, and that
    // matches no expected bearing.
    return from.left != to.left ? "askew" : to.top > from.top ? "south" : "north";
}

int SharedPoints(const RECT& a, const RECT& b)
{
    // The right and bottom edges belong to the rectangle, hence the + 1. Each factor is held at 0
    // on its own, because two negative ones would multiply to a positive count.
    return std::max<int>(0, std::min(a.right, b.right) - std::max(a.left, b.left) + 1) *
           std::max<int>(0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1);
}

TEST(ScreenPad, ButtonsAreScaledOutlinedAndHitOnTheirEdges)
{
    TestSurface surface(720, 480);
    CScreenPad pad;
    pad.Layout(DIR_UPRIGHT, 720, 480);
    pad.i_graph = &surface.graph;
    pad.DrawAll();

    // A lies at (275, 130) of 320 by 240, mapped onto 721 by 481.
    for (const POINT corner : {POINT{619, 260}, {700, 332}}) {
        // 275 * 721 / 320 = 619 and 130 * 481 / 240 = 260, rounded down. Both corners belong to
        // the button, while one point further out in either direction does not.
        EXPECT_TRUE(pad.HitTest(corner.x, corner.y, SCREEN_BTN_A));
        EXPECT_EQ(surface.at(corner.x, corner.y), 0x001F);
    }
    for (const POINT outside : {POINT{618, 260}, {619, 259}, {701, 332}, {700, 333}})
        EXPECT_FALSE(pad.HitTest(outside.x, outside.y, SCREEN_BTN_A));
    // One point inside the corner is untouched, so the button is an outline and not a filled box.
    EXPECT_EQ(surface.at(620, 261), TestSurface::BLANK);
    EXPECT_EQ(surface.at(11, 10), 0xF800);
}

TEST(ScreenPad, TheCrossTurnsWithThePictureAndOnlyItsCornersTouch)
{
    constexpr struct {
        int direction;
        const char* up;
        const char* right;
    } CROSSES[] = {{DIR_UPRIGHT, "north", "east"},
                   {DIR_TURNED_LEFT, "west", "north"},
                   {DIR_TURNED_RIGHT, "east", "south"}};

    for (const auto& cross : CROSSES) {
        for (const POINT size : {POINT{240, 320}, {720, 480}, {333, 777}, {240, 240}}) {
            SCOPED_TRACE(testing::Message() << cross.direction << " at " << size.x << 'x' << size.y);
            CScreenPad pad;
            pad.Layout(cross.direction, size.x, size.y);
            const RECT* buttons = pad.buttons;
            // The cross has to agree with the picture: turned left, the top of the picture lies on
            // the left side, so Up is west of Down.
            EXPECT_EQ(Bearing(buttons[SCREEN_BTN_DOWN], buttons[SCREEN_BTN_UP]), cross.up);
            EXPECT_EQ(Bearing(buttons[SCREEN_BTN_LEFT], buttons[SCREEN_BTN_RIGHT]), cross.right);

            for (int i = 0; i < SCREEN_BTN_MAX; ++i) {
                EXPECT_FALSE(pad.HitTest(0, 0, i)) << "a quick save touches this point";
                for (int j = i + 1; j < SCREEN_BTN_MAX; ++j) {
                    // Up and Down each meet Left and Right in a corner. The flag is compared as a
                    // number, so these pairs must share exactly one point and all others none.
                    const bool neighbours =
                        i <= SCREEN_BTN_DOWN && (j == SCREEN_BTN_LEFT || j == SCREEN_BTN_RIGHT);
                    EXPECT_EQ(SharedPoints(buttons[i], buttons[j]), neighbours) << i << " and " << j;
                }
            }
        }
    }
}

TEST(ScreenPad, StaysInsideASurfaceOfAnySize)
{
    for (const int direction : DIRECTIONS) {
        for (int side = 1; side <= 100; ++side) {
            // Sizes from 1 by 1 upwards leave buttons with hardly any room. Both a square surface
            // and one that is a pixel taller are tried.
            for (const POINT size : {POINT{side, side + 1}, {side, side}}) {
                TestSurface surface(size.x, size.y);
                CScreenPad pad;
                pad.Layout(direction, size.x, size.y);
                pad.i_graph = &surface.graph;
                pad.DrawAll();
                ASSERT_TRUE(surface.margin_is_blank()) << direction << " at " << size.x << 'x' << size.y;
            }
        }
    }
}

} // namespace
