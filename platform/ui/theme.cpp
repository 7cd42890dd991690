#include "platform/ui/theme.h"

#include "platform/ui/screen.h"

namespace {

// How much every screen must have room for.
constexpr int COLUMNS = 20;
constexpr int LINES = 30;
constexpr int FIELDS = 14;

constexpr int SMALL_SCREEN_TEXT = 12;
constexpr int LARGE_SCREEN_TEXT = 32;

} // namespace

Theme theme()
{
    const Box screen = screen_box();
    const int text = std::clamp(std::min(screen.width / COLUMNS, screen.height / LINES), SMALL_SCREEN_TEXT,
                                LARGE_SCREEN_TEXT);
    return {
        .font = {text},
        .bold_font = {text, true},
        .strip_height = text * 9 / 4,
        .row_height = text * 2,
        .field_height = std::min(text * 2 - 2, screen.height / FIELDS),
        .icon_size = text * 9 / 8,
        .padding = text - 4,
        .gap = text / 4,
        .radius = text / 3,
    };
}
