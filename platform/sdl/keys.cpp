/*
 * Translates an SDL key into a virtual-key code, first by its symbol through a table of runs and
 * then, for letter positions only, by its place on the keyboard.
 */
#include "platform/sdl/keys.h"

#include "platform/keyboard.h"

namespace {

// A run of keys whose codes follow each other on both sides.
struct KeyRun {
    SDL_Keycode first;
    int virtual_key;
    int count = 1;
};

// Keypad 0 has a row of its own because SDL numbers it after keypad 9, while the virtual keys
// start with it.
constexpr KeyRun KEY_RUNS[] = {
    {SDLK_a, 'A', 26},
    {SDLK_0, '0', 10},
    {SDLK_F1, VK_F1, 12},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1, 9},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_SEMICOLON},
    {SDLK_EQUALS, VK_EQUAL},
    {SDLK_COMMA, VK_COMMA},
    {SDLK_MINUS, VK_HYPHEN},
    {SDLK_PERIOD, VK_PERIOD},
    {SDLK_SLASH, VK_SLASH},
    {SDLK_BACKQUOTE, VK_BACKQUOTE},
    {SDLK_LEFTBRACKET, VK_LBRACKET},
    {SDLK_BACKSLASH, VK_BACKSLASH},
    {SDLK_RIGHTBRACKET, VK_RBRACKET},
    {SDLK_QUOTE, VK_APOSTROPHE},
};

} // namespace

// The symbol goes first so that letters follow the user's layout: on a French keyboard the key in
// the Q position types an a and gives 'A'.
int virtual_key(const SDL_Keysym& key)
{
    for (const KeyRun& run : KEY_RUNS) {
        // The end is exclusive. SDLK_c lies 2 past SDLK_a, within the run of 26, and gives 'A' +
        // 2, which is 'C'.
        if (key.sym >= run.first && key.sym < run.first + run.count)
            return run.virtual_key + key.sym - run.first;
    }
    // In a layout without Latin letters, a letter key counts by its position.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 'A' + key.scancode - SDL_SCANCODE_A;
    // 0 means no virtual key, and translate_key then drops the event.
    return 0;
}
