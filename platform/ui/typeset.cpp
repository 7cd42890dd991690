#include "platform/ui/typeset.h"

#include "platform/code_page.h"
#include "platform/ui/theme.h"

#include <ranges>

namespace {

constexpr WCHAR ELLIPSIS[] = u"…";

// The greatest length for which `piece(length)` is no wider than `width`.
template <class Piece>
std::size_t fitting_length(std::u16string_view text, Font font, int width, Piece piece)
{
    if (text_width(text, font) <= width)
        return text.size();
    const auto lengths = std::views::iota(std::size_t(1), text.size() + 1);
    const auto fits = [&](std::size_t length) { return text_width(piece(length), font) <= width; };
    return std::ranges::partition_point(lengths, fits) - lengths.begin();
}

// A line ends at a '\n', else after the last space or '/' that fits, else wherever it is full.
std::u16string_view take_line(std::u16string_view& text, Font font, int width)
{
    std::u16string_view line = text.substr(0, text.find(u'\n'));
    const std::u16string_view fitting = fitting_start(line, font, width);
    if (fitting.size() < line.size()) {
        const std::size_t word_end =
            line[fitting.size()] == u' ' ? fitting.size() : fitting.find_last_of(u" /");
        if (word_end != std::u16string_view::npos && word_end > 0)
            line = line.substr(0, word_end + (line[word_end] == u'/'));
        else
            line = line.substr(0, std::max<std::size_t>(fitting.size(), 1));
    }
    text.remove_prefix(line.size());
    if (text.starts_with(u' ') || text.starts_with(u'\n'))
        text.remove_prefix(1);
    return line;
}

} // namespace

int text_width(std::u16string_view text, Font font)
{
    Desktop* desktop = attached_desktop();
    return desktop && !text.empty() ? desktop->text_width(text, font) : 0;
}

std::u16string_view fitting_start(std::u16string_view text, Font font, int width)
{
    const auto start = [&](std::size_t length) { return text.substr(0, length); };
    std::u16string_view fitting = start(fitting_length(text, font, width, start));
    if (fitting.size() < text.size() && !fitting.empty() && is_high_surrogate(fitting.back()))
        fitting.remove_suffix(1);
    return fitting;
}

std::u16string_view fitting_end(std::u16string_view text, Font font, int width)
{
    const auto end = [&](std::size_t length) { return text.substr(text.size() - length); };
    std::u16string_view fitting = end(fitting_length(text, font, width, end));
    if (fitting.size() < text.size() && !fitting.empty() && is_low_surrogate(fitting.front()))
        fitting.remove_prefix(1);
    return fitting;
}

void draw_line(Canvas& canvas, Box box, std::u16string_view text, Font font, Pixel colour, Align align)
{
    if (text.empty())
        return;
    std::u16string shown(text);
    if (text_width(text, font) > box.width)
        shown = std::u16string(fitting_start(text, font, box.width - text_width(ELLIPSIS, font))) + ELLIPSIS;

    const TextImage image = attached_desktop()->render_text(shown, font);
    Box place = box.centred(image.size.width, image.size.height);
    if (align != Align::Centre)
        place.x = align == Align::Left ? box.x : box.right() - place.width;
    canvas.paint_text(image, {place.x, place.y}, colour);
}

void draw_label(Canvas& canvas, Box box, std::u16string_view text, Font font, Pixel colour, Align align)
{
    while (font.size > SMALLEST_TEXT && text_width(text, font) > box.width)
        font.size--;
    draw_line(canvas, box, text, font, colour, align);
}

Paragraph::Paragraph(std::u16string_view text, Font largest, Size room) : font(largest)
{
    for (;; font.size--) {
        lines.clear();
        for (std::u16string_view rest = text; !rest.empty();)
            lines.push_back(take_line(rest, font, room.width));
        if (lines.size() <= 1 || height() <= room.height)
            return;
        if (font.size <= SMALLEST_TEXT)
            break;
    }
    lines.resize(std::max(room.height / line_height(), 1));
}

int Paragraph::height() const
{
    return int(lines.size()) * line_height();
}

void Paragraph::draw(Canvas& canvas, Box box, Pixel colour, Align align) const
{
    box = box.centred(box.width, height());
    for (std::u16string_view line : lines)
        draw_line(canvas, box.cut_top(line_height()), line, font, colour, align);
}
