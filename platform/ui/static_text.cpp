// The "STATIC" class: text that wraps, and that the pointer passes through.
#include "platform/controls.h"
#include "platform/ui/control.h"
#include "platform/ui/theme.h"
#include "platform/ui/typeset.h"

namespace {

class StaticText : public Control {
public:
    void draw(Canvas& canvas) const override
    {
        const Box box = box_on_screen();
        const Align align = style & SS_CENTER ? Align::Centre : style & SS_RIGHT ? Align::Right : Align::Left;
        Paragraph(text, theme().font, {box.width, box.height}).draw(canvas, box, ink_for(state()), align);
    }

    bool takes_pointer() const override { return false; }
};

} // namespace

std::shared_ptr<Window> make_static_text()
{
    return std::make_shared<StaticText>();
}
