/*
 * Owns the one attached desktop and ties the rest of the platform's state to its lifetime.
 * Attaching needs a non-null desktop, whose size becomes the screen's; detaching clears whatever
 * may still use the desktop before destroying it.
 */
#include "platform/desktop.h"

#include "platform/message.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/popup.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_tree.h"
#include "platform/wave_pacing.h"

namespace {

std::unique_ptr<Desktop> desktop;

} // namespace

void attach_desktop(std::unique_ptr<Desktop> new_desktop)
{
    desktop = std::move(new_desktop);
    set_screen_size(desktop->size());
}

void detach_desktop()
{
    close_wave_device();
    close_all_popups();
    remove_all_windows();
    remove_all_menus();
    clear_message_queue();
    reset_input();
    give_back_screen();
    set_screen_size(DEFAULT_SCREEN_SIZE);
    desktop.reset();
}

void abandon_desktop()
{
    // release() lets go of the object without running its destructor, so attached_desktop() is
    // already null when the window handles WM_CLOSE.
    desktop.release();
    if (const Window* window = main_window())
        SendMessageW(window->handle, WM_CLOSE, CLOSED_BY_SIGNAL, 0);
}

Desktop* attached_desktop()
{
    return desktop.get();
}
