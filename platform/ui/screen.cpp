#include "platform/ui/screen.h"

#include "platform/code_page.h"
#include "platform/ui/look.h"
#include "platform/ui/popup.h"
#include "platform/ui/theme.h"
#include "platform/ui/window_tree.h"

namespace {

Size screen_size = DEFAULT_SCREEN_SIZE;
bool invalid = true;

const Pixel* surface_pixels;
Size surface_size;
unsigned surface_frames;

void draw_with_children(Canvas& canvas, const Window* window)
{
    if (!window || !window->visible())
        return;
    window->draw(canvas);
    for (HWND child : window->children)
        draw_with_children(canvas, find_window(child));
}

void draw_active_window(Canvas& canvas)
{
    const Window* window = active_window();
    // A full-screen window is about to take the screen, and stays black until it does.
    if (window && window->full_screen)
        return;
    canvas.fill(canvas.box(), PAPER);
    draw_with_children(canvas, window);
    draw_caption(canvas, window && window != main_window() ? window->text : to_utf16(PRODUCT_NAME));
    if (window)
        draw_with_children(canvas, find_window(window->menu_bar));
}

void redraw(Desktop& desktop)
{
    invalid = false;
    if (surface_pixels && surface_size == screen_size && !top_popup()) {
        desktop.show(surface_pixels, surface_size);
        return;
    }
    Canvas canvas(screen_size);
    if (surface_pixels)
        canvas.copy(surface_pixels, surface_size);
    else
        draw_active_window(canvas);
    draw_popups(canvas);
    desktop.show(canvas.pixels(), screen_size);
}

} // namespace

Box screen_box()
{
    return {0, 0, screen_size.width, screen_size.height};
}

void set_screen_size(Size size)
{
    screen_size = size;
    invalidate_screen();
}

void invalidate_screen()
{
    invalid = true;
}

void redraw_screen_if_invalid()
{
    if (invalid && attached_desktop())
        redraw(*attached_desktop());
}

void take_screen(const Pixel* pixels, Size size)
{
    surface_pixels = pixels;
    surface_size = size;
    invalidate_screen();
}

void give_back_screen()
{
    take_screen(nullptr, {});
}

bool screen_is_taken()
{
    return surface_pixels;
}

void show_surface()
{
    surface_frames++;
    invalidate_screen();
    redraw_screen_if_invalid();
}

unsigned surface_frames_shown()
{
    return surface_frames;
}
