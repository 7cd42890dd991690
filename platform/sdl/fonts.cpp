/*
 * Finds the font's folder, then measures and renders text through SDL_ttf, keeping each opened
 * face by size and weight. open() has to succeed first, as it starts the library and settles the
 * folder that face() loads from.
 */
#include "platform/sdl/fonts.h"

#include "platform/code_page.h"

#include <algorithm>

namespace {

// Where the various distributions keep it.
constexpr const char* FONT_FOLDERS[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
};

constexpr int TRIAL_SIZE = 16;

} // namespace

Fonts::~Fonts()
{
    // The faces belong to the library, so they are closed before it shuts down.
    for (const auto& [font, face] : faces)
        TTF_CloseFont(face);
    TTF_Quit();
}

bool Fonts::open()
{
    if (TTF_Init() != 0)
        return false;
    // Stops at the first folder where both weights open, and `folder` keeps that value.
    return std::ranges::any_of(FONT_FOLDERS, [this](const char* candidate) {
        folder = candidate;
        return face({TRIAL_SIZE}) && face({TRIAL_SIZE, true});
    });
}

TTF_Font* Fonts::face(Font font)
{
    // A reference into the map, so the opened face is stored in place. A failed open leaves null
    // there and is tried again on the next call.
    TTF_Font*& face = faces[{font.size, font.bold}];
    if (!face) {
        face = TTF_OpenFont((folder + (font.bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf")).c_str(),
                            font.size);
        if (face)
            TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    }
    return face;
}

int Fonts::width(std::u16string_view text, Font font)
{
    int width = 0;
    TTF_SizeUTF8(face(font), to_utf8(text).c_str(), &width, nullptr);
    return width;
}

TextImage Fonts::render(std::u16string_view text, Font font)
{
    // Shaded text has a byte a pixel, which runs from the background at 0 to the foreground at 255.
    constexpr SDL_Color WHITE = {255, 255, 255, SDL_ALPHA_OPAQUE};
    constexpr SDL_Color BLACK = {0, 0, 0, SDL_ALPHA_OPAQUE};
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(face(font), to_utf8(text).c_str(), WHITE, BLACK);
    if (!surface)
        return {};

    TextImage image = {{surface->w, surface->h}, {}};
    for (int y = 0; y < surface->h; y++) {
        // Rows are copied one by one because the pitch can exceed the width: at width 10 and pitch
        // 12, two bytes a row are padding.
        const BYTE* row = static_cast<const BYTE*>(surface->pixels) + y * surface->pitch;
        image.coverage.insert(image.coverage.end(), row, row + surface->w);
    }
    SDL_FreeSurface(surface);
    return image;
}
