/*
 * Shows a card with a caption, a text and one or two buttons over a dimmed screen, and returns the
 * answer of the chosen button. MessageBoxW hands the box to run_popup and reads the answer once
 * that returns. The layout is worked out in screen_resized and kept in four boxes, which drawing
 * and hit testing share, so a button is pressed exactly where it is drawn.
 */
#include "platform/dialogs.h"

#include "platform/code_page.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/ui/look.h"
#include "platform/ui/popup.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

constexpr int CARD_WIDTH_EMS = 28;
constexpr int BUTTON_WIDTH_EMS = 6;
constexpr int BACKDROP_OPACITY = 128;

struct Choice {
    std::u16string_view label;
    int answer;
};

constexpr Choice OK_CHOICES[] = {{u"OK", IDOK}};
constexpr Choice YES_NO_CHOICES[] = {{u"Yes", IDYES}, {u"No", IDNO}};

class MessageBox : public Popup {
public:
    MessageBox(std::u16string_view text, std::u16string_view caption, UINT type);

    void draw(Canvas& canvas) const override;
    void handle(const InputEvent& event) override;
    void screen_resized() override;

    int answer() const { return choices[chosen].answer; }

private:
    int count() const { return int(choices.size()); }
    Box button_box(int index) const;
    std::optional<int> button_at(POINT point) const;
    void on_key(int key);
    void choose(int index);

    std::u16string text;
    std::u16string caption;
    std::span<const Choice> choices;
    int focused;
    // Index of the answer to return. It starts at the last button, so a box closed without a
    // choice answers No, or OK when that is the only button.
    int chosen;
    std::optional<int> pressed;

    Box card, caption_line, body, buttons;
};

// count() reads `choices`, so that member must stay declared before `focused` and `chosen`, which
// are initialised from it.
MessageBox::MessageBox(std::u16string_view text, std::u16string_view caption, UINT type)
    : text(text), caption(caption),
      choices(type & MB_YESNO ? std::span<const Choice>(YES_NO_CHOICES) : OK_CHOICES),
      focused(type & MB_DEFBUTTON2 ? count() - 1 : 0), chosen(count() - 1)
{
    MessageBox::screen_resized();
}

void MessageBox::screen_resized()
{
    const Theme look = theme();
    const Box room = screen_box().inset(look.padding);
    const int margin = look.padding * 3 / 2;
    const int width = std::min(CARD_WIDTH_EMS * look.font.size, room.width);
    // The three margins are those above and below the content and the one left between the text
    // and the buttons. With a padding of 8 the margin is 12, and the frame is 36 + icon + 8 + row
    // high.
    const int frame_height = 3 * margin + look.icon_size + look.padding + look.row_height;
    const Paragraph paragraph(text, look.font, {width - 2 * margin, room.height - frame_height});

    card = room.centred(width, frame_height + paragraph.height());
    Box rest = card.inset(margin);
    caption_line = rest.cut_top(look.icon_size);
    rest.cut_top(look.padding);
    body = rest.cut_top(paragraph.height());
    buttons = rest.cut_bottom(look.row_height);
}

Box MessageBox::button_box(int index) const
{
    const int width = BUTTON_WIDTH_EMS * theme().font.size;
    // Buttons are placed from the right edge, the last one flush with it. With a font size of 10
    // and a padding of 8, a button is 60 wide and the first of two moves 68 to the left. The cut
    // is made on a copy, as it shrinks the box it is applied to.
    return Box(buttons).cut_right(width).moved(-(count() - 1 - index) * (width + theme().padding), 0);
}

std::optional<int> MessageBox::button_at(POINT point) const
{
    for (int i = 0; i < count(); i++) {
        if (button_box(i).contains(point))
            return i;
    }
    return std::nullopt;
}

void MessageBox::handle(const InputEvent& event)
{
    if (event.kind == InputEvent::KeyDown) {
        on_key(event.key);
    } else if (event.kind == InputEvent::LeftDown) {
        pressed = button_at(event.point);
        // A press beside the buttons leaves the focus where it was.
        focused = pressed.value_or(focused);
    } else if (event.kind == InputEvent::LeftUp && pressed) {
        // A button counts only if the pointer is released over the one it went down on. `pressed`
        // held a value, so equality also means that button_at found a button and may be
        // dereferenced.
        if (std::exchange(pressed, std::nullopt) == button_at(event.point))
            choose(*button_at(event.point));
    } else {
        return;
    }
    invalidate_screen();
}

void MessageBox::on_key(int key)
{
    switch (key) {
    case VK_LEFT: focused = 0; break;
    case VK_RIGHT: focused = count() - 1; break;
    case VK_TAB: focused = (focused + 1) % count(); break;
    case VK_RETURN:
    case VK_SPACE: choose(focused); break;
    // `chosen` keeps its starting value, the last button.
    case VK_ESCAPE: close(); break;
    }
}

void MessageBox::choose(int index)
{
    chosen = index;
    close();
}

void MessageBox::draw(Canvas& canvas) const
{
    const Theme look = theme();
    canvas.fill(canvas.box(), CHROME, BACKDROP_OPACITY);
    draw_card(canvas, card);
    draw_label(canvas, caption_line, caption, look.bold_font, INK);
    Paragraph(text, look.font, {body.width, body.height}).draw(canvas, body, INK);
    for (int i = 0; i < count(); i++) {
        // An empty `pressed` equals no index, so without a press only the focus shows.
        const ControlState state = i == pressed   ? ControlState::Pressed
                                   : i == focused ? ControlState::Focused
                                                  : ControlState::Normal;
        draw_push_button(canvas, button_box(i), choices[i].label, state);
    }
}

} // namespace

int MessageBoxW(HWND, const WCHAR* text, const WCHAR* caption, UINT type)
{
    const auto box =
        std::make_shared<MessageBox>(text_or_empty(text), caption ? caption : to_utf16(PRODUCT_NAME), type);
    run_popup(box);
    return box->answer();
}

BOOL MessageBeep(UINT)
{
    // The bell is written only to a terminal, so a redirected stderr gets no stray control
    // character.
    return isatty(STDERR_FILENO) && std::fputc('\a', stderr) != EOF;
}
