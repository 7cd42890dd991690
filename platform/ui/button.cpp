// The "BUTTON" class: push buttons and check boxes.
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/ui/control.h"
#include "platform/ui/screen.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

#include <utility>

namespace {

constexpr int HALO_OPACITY = 64;

// A press only arms the button; the click comes with the release. Both kinds share this path and
// differ in click() and in how they are drawn.
class Button : public Control {
public:
    LRESULT receive(UINT message, WPARAM wparam, LPARAM lparam) override;
    void draw(Canvas& canvas) const override;

private:
    void on_key(int key) override;
    void on_press(POINT) override { pressed = true; }
    void on_release(POINT point) override;

    bool is_check_box() const { return (style & BS_TYPEMASK) == BS_AUTOCHECKBOX; }
    void click();
    void draw_check_box(Canvas& canvas) const;

    bool checked = false;
    bool pressed = false;
};

LRESULT Button::receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case BM_GETCHECK: return checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // A push button stays unchecked whatever it is sent. The parent gets no BN_CLICKED for a
        // change made by message.
        checked = is_check_box() && wparam != BST_UNCHECKED;
        invalidate_screen();
        return 0;
    default: return Control::receive(message, wparam, lparam);
    }
}

// A key clicks on its way down. Were it on the way up, a button that starts the capture of a key would be
// clicked again by the key captured.
void Button::on_key(int key)
{
    if (key == VK_SPACE || key == VK_RETURN)
        click();
}

void Button::on_release(POINT point)
{
    // The point is relative to the button's own corner. Releasing outside cancels the click, and
    // `pressed` is cleared either way, before the parent hears of anything.
    if (std::exchange(pressed, false) && Box{0, 0, place.width, place.height}.contains(point))
        click();
}

void Button::click()
{
    // Flipped before the parent is notified, so that a BM_GETCHECK sent from its handler gets the
    // new state.
    if (is_check_box())
        checked = !checked;
    notify_parent(BN_CLICKED);
}

void Button::draw(Canvas& canvas) const
{
    if (is_check_box())
        draw_check_box(canvas);
    else
        draw_push_button(canvas, box_on_screen(), text, pressed ? ControlState::Pressed : state());
}

void Button::draw_check_box(Canvas& canvas) const
{
    const Theme look = theme();
    const bool focused = state() == ControlState::Focused;
    Box label = box_on_screen();
    // cut_left() also narrows `label`, so the text starts to the right of the square. The strip is
    // as tall as the control, and the square sits in its middle.
    const Box square = label.cut_left(look.icon_size).centred(look.icon_size, look.icon_size);
    label.cut_left(look.font.size / 2);

    // The negative inset grows the box by a gap on each side. The halo goes first because the
    // square is painted over its middle.
    if (focused)
        canvas.fill_rounded(square.inset(-look.gap), look.radius + look.gap, ACCENT, HALO_OPACITY);
    if (checked) {
        canvas.fill_rounded(square, look.radius, enabled() ? ACCENT : DISABLED_INK);
        draw_icon(canvas, square, Icon::Tick, PAPER);
    } else {
        draw_field(canvas, square, state());
    }
    draw_label(canvas, label, text, look.font, focused ? ACCENT_PRESSED : ink_for(state()));
}

} // namespace

std::shared_ptr<Window> make_button()
{
    return std::make_shared<Button>();
}
