// What the renderer does around the drawing: reference points, skipped frames, the hand-off, its saved state.
#include "core/state_fields.h"
#include "core/timing.h"
#include "tests/support/test_host.h"
#include "tests/video/scene.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Points = std::array<s32, 4>;

// Both X values come before both Y values. Within each pair, background 2 comes first and then
// background 3.
Points reference_points()
{
    return {affine_ref_x[0], affine_ref_x[1], affine_ref_y[0], affine_ref_y[1]};
}

class Scanline : public testing::Test {
protected:
    Scanline()
    {
        // The four steps set below differ in size and sign, so a mixed-up background or axis gives
        // a wrong number. The negative ones also show that the 16-bit registers are sign-extended.
        test_host = {};
        clear_scene();
        io16(REG_BG2PB) = 1;
        io16(REG_BG3PB) = u16(-2);
        io16(REG_BG2PD) = 3;
        io16(REG_BG3PD) = u16(-4);
    }
};

TEST_F(Scanline, ALineStepsThePointsOfTheBackgroundsThatItsModeRotatesAndTheyWrap)
{
    // Indexed by mode. Modes 6 and 7 rotate nothing, like mode 0.
    constexpr struct {
        bool bg2, bg3;
    } ROTATED_IN_MODE[] = {{false, false}, {true, false}, {true, true},   {true, false},
                           {true, false},  {true, false}, {false, false}, {false, false}};
    for (u32 mode = 0; mode < 8; mode++) {
        // One step of 1 from the largest value has to wrap to the smallest.
        affine_ref_x[0] = std::numeric_limits<s32>::max();
        affine_ref_x[1] = affine_ref_y[0] = affine_ref_y[1] = 0;
        // Mode 5 is tried with the screen blanked, and background 2's points must step even so.
        io16(REG_DISPCNT) = u16(mode | (mode == 5 ? DISPCNT_FORCED_BLANK : 0));
        rendered_line(0);
        const auto [bg2, bg3] = ROTATED_IN_MODE[mode];
        EXPECT_EQ(reference_points(),
                  (Points{bg2 ? std::numeric_limits<s32>::min() : std::numeric_limits<s32>::max(),
                          bg3 ? -2 : 0, bg2 ? 3 : 0, bg3 ? -4 : 0}))
            << "mode " << mode;
    }
}

TEST_F(Scanline, ASkippedFrameIsNeitherDrawnNorHandedOn)
{
    const Line before = rendered_line(5);
    const Points points = reference_points();
    // A line drawn now would come out blank, so finding the old pixels again shows that nothing
    // was drawn.
    io16(REG_DISPCNT) = DISPCNT_FORCED_BLANK;

    frame_skip_now = true;
    EXPECT_EQ(rendered_line(5), before);
    EXPECT_EQ(reference_points(), points);
    video_present_frame();
    EXPECT_EQ(test_host.frames, 0);

    frame_skip_now = false;
    // Compares addresses, not pixels: the host is handed the frame buffer itself.
    test_host.on_frame = [](const u16* pixels) { EXPECT_EQ(pixels, frame_buffer); };
    video_present_frame();
    EXPECT_EQ(test_host.frames, 1);
}

TEST_F(Scanline, AllSpritesFitOnOneLineAndAChangeShowsOnTheNext)
{
    io16(REG_DISPCNT) = DISPCNT_SPRITES;
    // Red and blue change places on the way to the screen: 0x7C00 here is expected as 0x001F
    // below.
    set_colour(FIRST_SPRITE_COLOUR + 1, 0x7C00);
    vram_area[SPRITE_TILES_OFFSET] = vram_area[SPRITE_TILES_OFFSET + 4] = 1; // texels (0, 0) and (0, 1)
    Line expected{};
    for (unsigned number = 0; number < SPRITE_COUNT; number++) {
        // Sprite n stands at x = n and has one opaque texel in each of its top two rows, so it
        // lights pixel n alone.
        set_sprite(number, 0, number, 0);
        expected[number] = 0x001F;
    }
    EXPECT_EQ(rendered_line(0), expected);
    EXPECT_FALSE(sprite_lists_dirty);

    set_sprite(7, ATTR0_HIDDEN, 7, 0);
    expected[7] = 0;
    EXPECT_EQ(rendered_line(1), expected);
}

TEST_F(Scanline, TheSavedStateIsBothXAndThenBothY)
{
    io16(REG_DISPCNT) = 2;
    rendered_line(0);
    // One element more than the four fields: it must stay 0, or too much was saved.
    std::array<s32, 5> image{};
    StateFields saving(StateFields::Purpose::Save, reinterpret_cast<u8*>(image.data()));
    affine_state_fields(saving);
    EXPECT_EQ(image, (std::array<s32, 5>{1, -2, 3, -4, 0}));
}

} // namespace
