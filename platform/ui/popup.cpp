#include "platform/ui/popup.h"

#include "platform/clock.h"
#include "platform/ui/input.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/screen.h"

namespace {

std::vector<std::shared_ptr<Popup>> popups; // back to front

} // namespace

void Popup::close()
{
    std::erase_if(popups, [this](const auto& popup) { return popup.get() == this; });
    invalidate_screen();
}

void open_popup(std::shared_ptr<Popup> popup)
{
    popups.push_back(std::move(popup));
    invalidate_screen();
}

void run_popup(const std::shared_ptr<Popup>& popup)
{
    open_popup(popup);
    while (top_popup() == popup && attached_desktop() && !close_is_queued()) {
        if (!route_next_input()) {
            redraw_screen_if_invalid();
            Sleep(1);
        }
    }
    popup->close();
}

std::shared_ptr<Popup> top_popup()
{
    return popups.empty() ? nullptr : popups.back();
}

void draw_popups(Canvas& canvas)
{
    for (const auto& popup : popups)
        popup->draw(canvas);
}

void fit_popups_to_screen()
{
    for (const auto& popup : std::vector(popups))
        popup->screen_resized();
}

void close_all_popups()
{
    popups.clear();
    invalidate_screen();
}
