// The "EDIT" class: one line of text with a caret. Up and Down step a whole number.
#include "platform/code_page.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/ui/control.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

namespace {

constexpr int CARET_WIDTH = 2;

class EditBox : public Control {
public:
    LRESULT receive(UINT message, WPARAM wparam, LPARAM lparam) override;
    void draw(Canvas& canvas) const override;
    bool takes_key_repeats() const override { return true; }

private:
    void on_key(int key) override;
    void on_press(POINT point) override;

    void type(WCHAR unit);
    std::size_t before_caret() const;
    std::size_t after_caret() const;
    Box text_box() const { return box_on_screen().inset(2 * theme().gap, 0); }
    std::u16string_view shown_before_caret() const;
    std::u16string_view shown_text() const;

    // An index into text in UTF-16 units, from 0 to text.size(). Insertion and Delete work at this
    // index, Backspace just before it.
    std::size_t caret = 0;
};

LRESULT EditBox::receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The base class goes first, so that the caret is set from the text as it stands after the
    // message.
    const LRESULT result = Control::receive(message, wparam, lparam);
    if (message == WM_CREATE || message == WM_SETTEXT)
        caret = text.size();
    // Characters below the space, such as the one that Backspace types, are not inserted; on_key
    // does the erasing.
    if (message == WM_CHAR && enabled() && wparam >= u' ')
        type(WCHAR(wparam));
    return result;
}

void EditBox::type(WCHAR unit)
{
    text.insert(caret++, 1, unit);
    invalidate_screen();
}

void EditBox::on_key(int key)
{
    // Both are measured before the switch changes the text. At either end of the text one of them
    // equals the caret, so Backspace or Delete there erases nothing.
    const std::size_t before = before_caret();
    const std::size_t after = after_caret();
    switch (key) {
    case VK_LEFT: caret = before; break;
    case VK_RIGHT: caret = after; break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = text.size(); break;
    case VK_DELETE: text.erase(caret, after - caret); break;
    case VK_BACK:
        text.erase(before, caret - before);
        caret = before;
        break;
    // A number steps, as a list's choice does: a game controller has no other way to set it.
    case VK_UP:
    case VK_DOWN:
        // Text that is not a number stays as it is. The caret goes to the end because the length
        // can change, as when Up turns 9 into 10.
        if (const std::optional<int> number = decimal_number(text)) {
            const std::string stepped = std::to_string(*number + (key == VK_UP ? 1 : -1));
            text.assign(stepped.begin(), stepped.end());
            caret = text.size();
        }
        break;
    }
}

void EditBox::on_press(POINT point)
{
    const Font font = theme().font;
    const int half_a_letter = font.size / 4;
    // The point counts from the control's edge but the text starts two gaps further in: with a gap
    // of 4, a press at 30 is 22 into the text.
    const int x = box_on_screen().x + point.x - text_box().x;
    // The first two terms give the index of the first unit shown, and the last adds the units that
    // fit before the point. The extra half letter makes a press on the right half of a letter land
    // after it.
    caret = caret - shown_before_caret().size() + fitting_start(shown_text(), font, x + half_a_letter).size();
}

// The caret steps over a surrogate pair whole.
std::size_t EditBox::before_caret() const
{
    if (caret == 0)
        return 0;
    return caret - (caret >= 2 && is_low_surrogate(text[caret - 1]) ? 2 : 1);
}

std::size_t EditBox::after_caret() const
{
    // At the end of the text, text[caret] is the string's terminating null, and the minimum keeps
    // the result at text.size().
    return std::min(caret + (is_high_surrogate(text[caret]) ? 2 : 1), text.size());
}

// The text scrolls just far enough to show the caret.
std::u16string_view EditBox::shown_before_caret() const
{
    return fitting_end(std::u16string_view(text).substr(0, caret), theme().font, text_box().width);
}

std::u16string_view EditBox::shown_text() const
{
    // With "abcdefgh", the caret at 6 and room for four letters, "cdef" is shown from index 2.
    // Text after the caret appears only where room is left.
    const std::size_t first = caret - shown_before_caret().size();
    return fitting_start(std::u16string_view(text).substr(first), theme().font, text_box().width);
}

void EditBox::draw(Canvas& canvas) const
{
    const Theme look = theme();
    Box box = text_box();
    draw_field(canvas, box_on_screen(), state());
    draw_line(canvas, box, shown_text(), look.font, ink_for(state()));
    if (state() == ControlState::Focused) {
        // Cutting off the width of the text before the caret leaves the box starting where the
        // caret stands.
        box.cut_left(text_width(shown_before_caret(), look.font));
        canvas.fill(box.cut_left(CARET_WIDTH).centred(CARET_WIDTH, look.icon_size), ACCENT);
    }
}

} // namespace

std::shared_ptr<Window> make_edit_box()
{
    return std::make_shared<EditBox>();
}
