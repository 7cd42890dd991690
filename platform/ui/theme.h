// The colours of the user interface, and its measures, which grow with the screen.
#pragma once

#include "platform/desktop.h"

constexpr Pixel rgb(DWORD colour)
{
    return Pixel((colour >> 8 & 0xF800) | (colour >> 5 & 0x07E0) | (colour >> 3 & 0x001F));
}

constexpr Pixel BLACK = rgb(0x000000);
constexpr Pixel PAPER = rgb(0xFFFFFF);
constexpr Pixel PANEL = rgb(0xF0F4F8);
constexpr Pixel RULE = rgb(0xD8DCE0);
constexpr Pixel CARD_EDGE = rgb(0xC0C4C8);
constexpr Pixel OUTLINE = rgb(0xA0A8B8);
constexpr Pixel INK = rgb(0x202838);
constexpr Pixel FAINT_INK = rgb(0x606C80);
constexpr Pixel DISABLED_INK = rgb(0xA0A8B0);
constexpr Pixel ACCENT = rgb(0xC85018);
constexpr Pixel ACCENT_PRESSED = rgb(0x983C10);
constexpr Pixel CHROME = rgb(0x202838);
constexpr Pixel CHROME_RAISED = rgb(0x404C68);
constexpr Pixel FOLDER = rgb(0xE8A838);

// Text that must be seen whole shrinks as far as this.
constexpr int SMALLEST_TEXT = 8;

struct Theme {
    Font font;
    Font bold_font;
    int strip_height; // of the caption and the menu bar
    int row_height;   // in menus and lists
    int field_height;
    int icon_size;
    int padding;
    int gap;
    int radius;
};

// For the screen as it is now.
Theme theme();
