// Measuring text and fitting it into boxes.
#pragma once

#include "platform/ui/canvas.h"

#include <string>

enum class Align { Left, Centre, Right };

int text_width(std::u16string_view text, Font font);

// The longest start, or end, of the text that is no wider than `width`.
std::u16string_view fitting_start(std::u16string_view text, Font font, int width);
std::u16string_view fitting_end(std::u16string_view text, Font font, int width);

// One line in the middle of the box's height. What does not fit gives way to an ellipsis.
void draw_line(Canvas& canvas, Box box, std::u16string_view text, Font font, Pixel colour,
               Align align = Align::Left);
// The same, but the font shrinks before anything is left out.
void draw_label(Canvas& canvas, Box box, std::u16string_view text, Font font, Pixel colour,
                Align align = Align::Left);

// Text broken into lines, in the largest font up to the one asked for with which it fits the room.
class Paragraph {
public:
    Paragraph(std::u16string_view text, Font largest, Size room);

    int height() const;
    void draw(Canvas& canvas, Box box, Pixel colour, Align align = Align::Left) const;

private:
    int line_height() const { return font.size * 5 / 4; }

    Font font;
    std::vector<std::u16string_view> lines;
};
