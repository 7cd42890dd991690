// Our cartridges draw scenes as games do, and the headless tool's picture must show them as the console does.
#include "tests/carts/pictures.h"
#include "tests/support/headless_fixture.h"

#include <string>

namespace {

// A guest colour as the picture file holds it: each channel scaled to 255 from its width in the frame,
// which gives green a sixth bit, bit 15 of the guest's colour.
struct Channels {
    int red, green, blue; // of 31, 63 and 31
};

Channels channels(u16 guest)
{
    // Green's five bits are doubled and bit 15 fills the lowest place: 0x03E0 gives 62 and 0x83E0
    // gives 63.
    return {guest & 31, (guest >> 5 & 31) * 2 + (guest >> 15), guest >> 10 & 31};
}

Bytes as_stored(Channels colour)
{
    // Division rounds down, so 15 of 31 is stored as 123, while a full channel gives 255.
    return {u8(colour.red * 255 / 31), u8(colour.green * 255 / 63), u8(colour.blue * 255 / 31)};
}

Bytes as_stored(u16 guest)
{
    return as_stored(channels(guest));
}

class CartridgePictures : public HeadlessFixture {
protected:
    // The result goes to a member because ASSERT_EQ needs a function that returns void.
    void show(const std::string& cartridge, u32 frames)
    {
        const std::string arguments = TEST_CARTS "/" + cartridge + ".gba --frames " + std::to_string(frames);
        ASSERT_EQ(run(arguments + " --picture shot.ppm"), 0) << errors;
        picture = read_file(folder.file("shot.ppm"));
        // Fifteen bytes of header and 115,200 of pixels. pixel() computes its offsets on the
        // strength of this size.
        ASSERT_EQ(picture.size(), HEADER.size() + SCREEN_WIDTH * SCREEN_HEIGHT * 3);
    }

    Bytes pixel(int x, int y) const
    {
        const auto start = picture.begin() + HEADER.size() + (y * SCREEN_WIDTH + x) * 3;
        return Bytes(start, start + 3);
    }

    static constexpr std::string_view HEADER = "P6\n240 160\n255\n";
    Bytes picture;
};

constexpr u32 FRAMES = 10;

TEST_F(CartridgePictures, AShipBehindAMode4PlayfieldShowsThroughItsIndex0)
{
    show("playfield", FRAMES);
    const int bottom = SHIP_Y + SHIP_SIZE - 1;
    EXPECT_EQ(pixel(SHIP_X, SHIP_Y), as_stored(PICTURE_RED));
    // The wall lies in front of the ship, which therefore ends at column WALL_X - 1.
    EXPECT_EQ(pixel(WALL_X - 1, bottom), as_stored(PICTURE_RED));
    EXPECT_EQ(pixel(WALL_X, SHIP_Y), as_stored(PICTURE_GREEN));
    EXPECT_EQ(pixel(SHIP_X - 1, SHIP_Y), as_stored(PICTURE_BLUE));
    EXPECT_EQ(pixel(SHIP_X, bottom + 1), as_stored(PICTURE_BLUE));
}

TEST_F(CartridgePictures, AWhiteMode3PictureFadesToBlack)
{
    show("bitmap_fade", FADE_FRAMES + FRAMES);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++)
            ASSERT_EQ(pixel(x, y), Bytes(3, 0)) << x << ", " << y;
    }
}

TEST_F(CartridgePictures, AHologramIsHalfItsColourAndHalfTheBackdrop)
{
    show("hologram", FRAMES);
    const int far_side = HOLOGRAM_SIZE - 1;
    // Half of 31 is rounded down to 15, in red from the hologram and in blue from the backdrop.
    for (const auto& [x, y] :
         {std::pair{HOLOGRAM_X, HOLOGRAM_Y}, {HOLOGRAM_X + far_side, HOLOGRAM_Y + far_side}})
        EXPECT_EQ(pixel(x, y), as_stored(Channels{15, 0, 15})) << x << ", " << y;
    EXPECT_EQ(pixel(HOLOGRAM_X - 1, HOLOGRAM_Y), as_stored(PICTURE_BLUE));
    // Half of green 62 is 31, an odd value that a guest colour could give only with bit 15, so the
    // expectation is written in channels.
    EXPECT_EQ(pixel(0, FLOOR_LINE), as_stored(Channels{0, 31, 15}));
}

TEST_F(CartridgePictures, APanelInMode3UnderATextLayerStartsAtTheBitmapsFirstRow)
{
    show("bitmap_panel", FRAMES);
    // Row 0 belongs on PANEL_LINE, so the last screen line shows row 159 - PANEL_LINE. The text
    // lines above must not move BG2's starting point on, or the panel would begin further down the
    // bitmap.
    const int last_row = SCREEN_HEIGHT - 1 - PANEL_LINE;
    for (int x = 0; x < SCREEN_WIDTH; x++) {
        ASSERT_EQ(pixel(x, PANEL_LINE - 1), as_stored(PICTURE_GREEN)) << x;
        ASSERT_EQ(pixel(x, PANEL_LINE), as_stored(panel_colour(x, 0))) << x;
        ASSERT_EQ(pixel(x, SCREEN_HEIGHT - 1), as_stored(panel_colour(x, last_row))) << x;
    }
}

} // namespace
