// Words and numbers, as sprites in front of everything else.
#pragma once

#include "demo/sprites.h"

// A short line, put together piece by piece: `Text("BEST ") << score`.
class Text {
public:
    Text(const char* words = "") { *this << words; }

    Text& operator<<(const char* words);
    Text& operator<<(u32 number);

    std::string_view view() const { return {characters.data(), length}; }

private:
    std::array<char, SCREEN_WIDTH / FONT_ADVANCE> characters;
    u32 length = 0;
};

void text_load();

void draw_text(const Text& text, Pixel top_left, SpriteBank bank);
void draw_centred(const Text& text, s32 top, SpriteBank bank);
void draw_large_number(u32 number, Pixel top_left);
void draw_logo(s32 top);
