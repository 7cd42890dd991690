/*
 * Turns strings and numbers into rows of sprites, with none for a space. Text gathers the
 * characters, and the drawing functions walk through its view and add each glyph's place to a tile
 * base that text_load stored. So text_load must run before the first draw.
 */
#include "demo/text.h"

namespace {

u32 font_tile, large_digit_tile, logo_tile;

} // namespace

Text& Text::operator<<(const char* words)
{
    while (*words)
        characters[length++] = *words++;
    return *this;
}

Text& Text::operator<<(u32 number)
{
    // The higher digits go first by recursion: 305 calls for 30, which calls for 3, so '3', '0'
    // and '5' are appended. Zero still gives one '0'.
    if (number >= 10)
        *this << number / 10;
    characters[length++] = '0' + number % 10;
    return *this;
}

void text_load()
{
    font_tile = sprite_tiles_load(FONT_TILES);
    large_digit_tile = sprite_tiles_load(LARGE_DIGIT_TILES);
    logo_tile = sprite_tiles_load(LOGO_TILES);
}

void draw_text(const Text& text, Pixel top_left, SpriteBank bank)
{
    for (const char character : text.view()) {
        if (character != ' ')
            sprite_add({SHAPE_8, font_tile + glyph_of(character), bank, PRIORITY_FRONT}, top_left);
        top_left.x += FONT_ADVANCE;
    }
}

void draw_centred(const Text& text, s32 top, SpriteBank bank)
{
    draw_text(text, {s32(SCREEN_WIDTH - text.view().size() * FONT_ADVANCE) / 2, top}, bank);
}

void draw_large_number(u32 number, Pixel top_left)
{
    Text digits;
    digits << number;
    for (const char digit : digits.view()) {
        // With 8-pixel tiles a digit takes 4 of them, so digit 7 starts 28 tiles in.
        const u32 tile = large_digit_tile + (digit - '0') * SHAPE_16.tiles();
        sprite_add({SHAPE_16, tile, BANK_GOLD, PRIORITY_FRONT}, top_left);
        top_left.x += 2 * FONT_ADVANCE;
    }
}

void draw_logo(s32 top)
{
    Look look = {SHAPE_64_BY_32, logo_tile, BANK_GOLD, PRIORITY_FRONT};
    for (s32 x = 0; x < LOGO_WIDTH; x += look.shape.width) {
        sprite_add(look, {(SCREEN_WIDTH - LOGO_WIDTH) / 2 + x, top});
        look.tile += look.shape.tiles();
    }
}
