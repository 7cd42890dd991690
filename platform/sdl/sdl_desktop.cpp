#include "platform/sdl/sdl_desktop.h"

#include "platform/sdl/events.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/speaker.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <limits>

namespace {

using ColourTable = std::array<Uint32, std::numeric_limits<Pixel>::max() + 1>;

// Each RGB565 colour as ARGB8888. A channel's top bits are repeated below it, so that white stays white.
const ColourTable& wide_colours()
{
    static ColourTable table;
    if (table.back() == 0) {
        for (Uint32 pixel = 0; pixel < table.size(); pixel++) {
            const Uint32 red = pixel >> 11, green = pixel >> 5 & 0x3F, blue = pixel & 0x1F;
            table[pixel] = 0xFF000000 | (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 |
                           (blue << 3 | blue >> 2);
        }
    }
    return table;
}

void widen_row(const Pixel* from, Uint32* to, int width, const ColourTable& colours)
{
#pragma GCC unroll 16
    for (int x = 0; x < width; x++)
        to[x] = colours[from[x]];
}

void copy_to_surface(const Pixel* pixels, Size size, SDL_Surface& surface)
{
    const int width = std::min(size.width, surface.w);
    const int height = std::min(size.height, surface.h);
    const Uint32 format = surface.format->format;
    if (format != SDL_PIXELFORMAT_XRGB8888 && format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB565, pixels, size.width * sizeof(Pixel), format,
                          surface.pixels, surface.pitch);
        return;
    }
    const int row_step = surface.pitch / sizeof(Uint32);
    for (int y = 0; y < height; y++)
        widen_row(pixels + y * size.width, static_cast<Uint32*>(surface.pixels) + y * row_step, width,
                  wide_colours());
}

bool video_driver_is(std::string_view name)
{
    return name == SDL_GetCurrentVideoDriver();
}

// The usual size in the middle of the screen where there is room, and else no more than the screen leaves
// free of panels, wholly on it.
SDL_Rect window_place()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_SCREEN_SIZE.width,
                DEFAULT_SCREEN_SIZE.height};
    const int width = std::min(DEFAULT_SCREEN_SIZE.width, usable.w);
    const int height = std::min(DEFAULT_SCREEN_SIZE.height, usable.h);
    return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

class SdlDesktop : public Desktop {
public:
    ~SdlDesktop() override;

    // Returns what is missing, or nothing.
    std::string open();

    Size size() override;
    std::optional<InputEvent> next_event() override { return events.next(); }
    void show(const Pixel* pixels, Size size) override;
    int text_width(std::u16string_view text, Font font) override { return fonts.width(text, font); }
    TextImage render_text(std::u16string_view text, Font font) override { return fonts.render(text, font); }
    std::unique_ptr<Speaker> open_speaker(int sample_rate, int channels) override;

private:
    std::string open_window();

    EventSource events;
    Fonts fonts;
    SDL_Window* window = nullptr;
};

SdlDesktop::~SdlDesktop()
{
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

std::string SdlDesktop::open()
{
    if (!fonts.open())
        return "no font: install DejaVu Sans (the package fonts-dejavu-core)";
    const std::string error = open_window();
    return error.empty() ? "" : "no display: " + error;
}

std::string SdlDesktop::open_window()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A controller's buttons count by where they sit, whatever their labels say.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return SDL_GetError();
    // Without controllers the keyboard and the pointer still serve.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // When SDL finds no display it falls back on a driver that shows nothing.
    const bool unseen = video_driver_is("offscreen") || video_driver_is("dummy") || video_driver_is("evdev");
    if (unseen && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
        return "found neither a window system nor a screen (is DISPLAY set?)";

    // X11 takes plain pixels. Going through OpenGL gains nothing, and is very slow where that is emulated.
    if (video_driver_is("x11") || unseen)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool windowed = video_driver_is("x11") || video_driver_is("wayland") || unseen;
    const SDL_Rect place = window_place();
    window = SDL_CreateWindow(PRODUCT_NAME, place.x, place.y, place.w, place.h,
                              windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window || !SDL_GetWindowSurface(window))
        return SDL_GetError();
    SDL_SetWindowMinimumSize(window, SMALLEST_SCREEN_SIZE.width, SMALLEST_SCREEN_SIZE.height);
    // An input method would keep the game's keys to itself.
    SDL_StopTextInput();
    return "";
}

Size SdlDesktop::size()
{
    Size size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return at_least_smallest_screen(size);
}

void SdlDesktop::show(const Pixel* pixels, Size size)
{
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        copy_to_surface(pixels, size, *surface);
        SDL_UpdateWindowSurface(window);
    }
}

std::unique_ptr<Speaker> SdlDesktop::open_speaker(int sample_rate, int channels)
{
    return open_sdl_speaker(sample_rate, channels);
}

} // namespace

std::unique_ptr<Desktop> open_sdl_desktop(std::string& problem)
{
    auto desktop = std::make_unique<SdlDesktop>();
    problem = desktop->open();
    return problem.empty() ? std::move(desktop) : nullptr;
}
