/*
 * Draws the shared pieces of the interface from the theme's sizes and a common set of colours, and
 * lays out the strips at the top and bottom of the screen. Layout works by cutting: a cut returns
 * the strip it takes and leaves the rest in the box, so the order of cuts matters. Clicks on the
 * soft keys are tested against the same boxes that they are drawn in.
 */
#include "platform/ui/look.h"

#include "platform/keyboard.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

namespace {

// Points are fractions of the icon's square, with y growing downwards, joined in order by one
// stroke.
constexpr Vertex TICK[] = {{0.26f, 0.52f}, {0.43f, 0.69f}, {0.75f, 0.33f}};
constexpr Vertex CHEVRON_DOWN[] = {{0.25f, 0.39f}, {0.5f, 0.64f}, {0.75f, 0.39f}};
constexpr Vertex CHEVRON_RIGHT[] = {{0.39f, 0.25f}, {0.64f, 0.5f}, {0.39f, 0.75f}};
// A single stroke: up the left barb to the tip, down the shaft, back to the tip and down the right
// barb.
constexpr Vertex ARROW_UP[] = {{0.22f, 0.44f}, {0.5f, 0.16f}, {0.5f, 0.86f}, {0.5f, 0.16f}, {0.78f, 0.44f}};
// Indexed by the value of Icon, so the order here must stay that of the enum.
constexpr std::span<const Vertex> ICON_PATHS[] = {TICK, CHEVRON_DOWN, CHEVRON_RIGHT, ARROW_UP};
constexpr float ICON_STROKE = 0.11f;

constexpr int FOCUS_LINE = 2;
constexpr int SHADOW_LAYERS = 4;
constexpr int SHADOW_OPACITY = 9;

void draw_outlined(Canvas& canvas, Box box, int line, Pixel outline, Pixel inside)
{
    canvas.fill_rounded(box, theme().radius, outline);
    // The outline is what the smaller shape leaves uncovered. Its radius shrinks by the line's
    // width to keep the rim even round the corners: 6 with a line of 2 becomes 4.
    canvas.fill_rounded(box.inset(line), theme().radius - line, inside);
}

} // namespace

Pixel ink_for(ControlState state)
{
    return state == ControlState::Disabled ? DISABLED_INK : INK;
}

void draw_icon(Canvas& canvas, Box box, Icon icon, Pixel colour)
{
    const int size = theme().icon_size;
    canvas.stroke(box.centred(size, size), ICON_PATHS[int(icon)], size * ICON_STROKE, colour);
}

void draw_field(Canvas& canvas, Box box, ControlState state)
{
    switch (state) {
    case ControlState::Normal: return draw_outlined(canvas, box, 1, OUTLINE, PAPER);
    case ControlState::Focused:
    case ControlState::Pressed: return draw_outlined(canvas, box, FOCUS_LINE, ACCENT, PAPER);
    case ControlState::Disabled: return draw_outlined(canvas, box, 1, RULE, PANEL);
    }
}

void draw_push_button(Canvas& canvas, Box box, std::u16string_view text, ControlState state)
{
    const Theme look = theme();
    const bool lit = state == ControlState::Focused || state == ControlState::Pressed;
    if (lit)
        canvas.fill_rounded(box, look.radius, state == ControlState::Pressed ? ACCENT_PRESSED : ACCENT);
    else
        draw_outlined(canvas, box, 1, state == ControlState::Disabled ? RULE : OUTLINE, PANEL);
    draw_label(canvas, box.inset(look.gap, 0), text, look.font, lit ? PAPER : ink_for(state), Align::Centre);
}

void draw_card(Canvas& canvas, Box box)
{
    // Each faint layer is one pixel larger than the last, so they overlap most next to the card
    // and fade outwards. The shift makes the shadow reach 5 pixels below the card but 3 above it.
    for (int spread = 1; spread <= SHADOW_LAYERS; spread++)
        canvas.fill_rounded(box.inset(-spread).moved(0, 1), theme().radius + spread, CHROME, SHADOW_OPACITY);
    draw_outlined(canvas, box, 1, CARD_EDGE, PAPER);
}

Pixel draw_row(Canvas& canvas, Box box, bool selected)
{
    if (selected)
        canvas.fill_rounded(box, theme().radius - 1, ACCENT);
    return selected ? PAPER : INK;
}

Box caption_box()
{
    return screen_box().cut_top(theme().strip_height);
}

void draw_caption(Canvas& canvas, std::u16string_view text)
{
    Box box = caption_box();
    // The accent line is cut off first, so the fill and the text below use only what is above it.
    canvas.fill(box.cut_bottom(FOCUS_LINE), ACCENT);
    canvas.fill(box, CHROME);
    draw_label(canvas, box.inset(theme().padding, 0), text, theme().bold_font, PAPER);
}

Box menu_bar_box()
{
    return screen_box().cut_bottom(theme().strip_height);
}

Box soft_key_box(SoftKey key)
{
    Box bar = menu_bar_box();
    // The right key gets what remains, including the odd pixel: a bar of 321 splits into 160 and
    // 161.
    const Box left = bar.cut_left(bar.width / 2);
    return key == SoftKey::Left ? left : bar;
}

void draw_soft_key(Canvas& canvas, SoftKey key, std::u16string_view text, bool open)
{
    const Theme look = theme();
    const bool left = key == SoftKey::Left;
    canvas.fill(soft_key_box(key), CHROME);
    // A key without an entry still has its half of the bar filled, but shows no cap.
    if (text.empty())
        return;

    Box room = soft_key_box(key).inset(look.padding, 0);
    // Cuts from the screen's outer edge inwards, which makes the right key a mirror image of the
    // left.
    const auto cut_outer = [&](int width) { return left ? room.cut_left(width) : room.cut_right(width); };
    const int cap_width = look.icon_size * 3 / 2;
    const Box cap = cut_outer(cap_width).centred(cap_width, look.icon_size + 2);
    canvas.fill_rounded(cap, look.radius - 1, open ? ACCENT : CHROME_RAISED);
    draw_label(canvas, cap, left ? u"F1" : u"F2", {look.font.size * 3 / 4}, PAPER, Align::Centre);
    // Only the cut matters here: it leaves a space between the cap and the text.
    cut_outer(2 * look.gap);
    draw_label(canvas, room, text, look.font, PAPER, left ? Align::Left : Align::Right);
}

std::optional<SoftKey> soft_key_pressed(const InputEvent& event)
{
    for (SoftKey key : {SoftKey::Left, SoftKey::Right}) {
        // Key repeats do not count, so holding F1 does not open and close a menu in turn.
        if (event.kind == InputEvent::KeyDown && event.key == (key == SoftKey::Left ? VK_F1 : VK_F2))
            return key;
        if (event.kind == InputEvent::LeftDown && soft_key_box(key).contains(event.point))
            return key;
    }
    return std::nullopt;
}
