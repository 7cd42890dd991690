// All that the platform needs of the machine it runs on: one window to show pixels in, its input, a font,
// and a loudspeaker. platform/sdl/ implements it.
#pragma once

#include "platform/types.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

using Pixel = std::uint16_t; // RGB565

struct Size {
    int width, height;

    bool operator==(const Size&) const = default;
};

constexpr Size DEFAULT_SCREEN_SIZE = {720, 480};
constexpr Size SMALLEST_SCREEN_SIZE = {240, 240};
constexpr char PRODUCT_NAME[] = "Kestrel";

struct InputEvent {
    enum Kind {
        KeyDown,
        KeyRepeat,
        KeyUp,
        LeftDown,
        LeftUp,
        RightDown,
        RightUp,
        PointerMove,
        Wheel,
        Resized,
        Exposed,
        FocusLost,
        Closed,
        Signalled,
    };

    Kind kind;
    int key = 0; // a virtual-key code
    POINT point = {};
    int wheel_steps = 0; // positive towards the end of a list
    Size size = {};

    bool is_keystroke() const { return kind == KeyDown || kind == KeyRepeat; }
    bool is_key(int pressed) const { return kind == KeyDown && key == pressed; }
};

struct Font {
    int size; // in pixels
    bool bold = false;
};

// One line of text, as the opacity of each pixel.
struct TextImage {
    Size size = {};
    std::vector<BYTE> coverage;
};

// Plays signed 16-bit samples for as long as it exists, and silence when it has none.
class Speaker {
public:
    virtual ~Speaker() = default;

    virtual void queue(std::span<const char> samples) = 0;
    // How much of all that was queued has been played. It grows evenly, not in the device's gulps.
    virtual std::uint64_t bytes_played() = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual Size size() = 0;
    // Never waits.
    virtual std::optional<InputEvent> next_event() = 0;
    // The picture goes to the top left corner; it need not be of the window's size.
    virtual void show(const Pixel* pixels, Size size) = 0;

    virtual int text_width(std::u16string_view text, Font font) = 0;
    virtual TextImage render_text(std::u16string_view text, Font font) = 0;

    // Null when there is no audio device.
    virtual std::unique_ptr<Speaker> open_speaker(int sample_rate, int channels) = 0;
};

// Without a desktop, windows and messages work as ever, but nothing is seen or heard and no dialog opens.
void attach_desktop(std::unique_ptr<Desktop> desktop);
// Closes the desktop, and with it every window, menu and wave device.
void detach_desktop();
// For a desktop that has gone away and must not be touched again. The main window is closed as by a signal.
void abandon_desktop();
Desktop* attached_desktop();
