/*
 * Answers questions about the screen's measures and ties a menu bar to its owner window, which
 * keeps the bar's handle in `menu_bar`.
 */
#include "platform/shell.h"

#include "platform/ui/look.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/screen.h"

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return screen_box().width;
    case SM_CYSCREEN: return screen_box().height;
    case SM_CYCAPTION: return caption_box().height;
    default: return 0;
    }
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    if (!info || info->cbSize != sizeof *info)
        return false;
    // Cleared before the checks, so that a refused call leaves no old handle behind.
    info->hwndMB = nullptr;
    Window* owner = find_window(info->hwndParent);
    if (!owner || !(info->dwFlags & SHCMBF_HMENU) || !menu_exists(info->hMenu))
        return false;

    const std::shared_ptr<Window> bar = make_menu_bar(info->hMenu);
    bar->style = WS_VISIBLE;
    remove_window(owner->menu_bar);
    info->hwndMB = owner->menu_bar = add_window(bar);
    return true;
}

HWND SHFindMenuBar(HWND owner)
{
    const Window* window = find_window(owner);
    // The stored handle may outlive its bar, so it is looked up again before it is given out.
    return window && find_window(window->menu_bar) ? window->menu_bar : nullptr;
}

BOOL SHFullScreen(HWND handle, DWORD flags)
{
    Window* window = find_window(handle);
    if (!window)
        return false;
    // With neither flag the state stays as it was; with both, hiding wins.
    if (flags & (SHFS_HIDETASKBAR | SHFS_SHOWTASKBAR))
        window->full_screen = flags & SHFS_HIDETASKBAR;
    invalidate_screen();
    return true;
}
