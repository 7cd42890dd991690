// DejaVu Sans, plain and bold, in whatever sizes are asked for.
#pragma once

#include "platform/desktop.h"

#include <SDL_ttf.h>
#include <map>
#include <string>

class Fonts {
public:
    ~Fonts();

    // False when the font is not installed.
    bool open();

    int width(std::u16string_view text, Font font);
    TextImage render(std::u16string_view text, Font font);

private:
    TTF_Font* face(Font font);

    std::string folder;
    std::map<std::pair<int, bool>, TTF_Font*> faces;
};
