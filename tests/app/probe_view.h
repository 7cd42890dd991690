// Reads what the button probe cartridge is showing off a screen.
#pragma once

#include "platform/types.h"
#include "tests/carts/button_probe.h"

#include <functional>
#include <optional>

struct ProbeView {
    u32 keys;
    u32 score;

    bool operator==(const ProbeView&) const = default;
};

// An upright picture in the middle of the screen, `zoom` times the console's size. `pixel` gives RGB565.
// The result is empty while the screen shows anything else.
inline std::optional<ProbeView> ReadProbe(const std::function<u16(int x, int y)>& pixel, POINT screen,
                                          int zoom)
{
    const auto console_colour = [&](int x, int y) {
        const u16 shown = pixel(screen.x / 2 + (x - SCREEN_WIDTH / 2) * zoom,
                                screen.y / 2 + (y - SCREEN_HEIGHT / 2) * zoom);
        return bits(shown, 11, 5) | bits(shown, 6, 5) << 5 | bits(shown, 0, 5) << 10;
    };

    // Both rows are clear of the screen pad.
    constexpr int STRIPE_ROW = 40;
    constexpr int SCORE_ROW = 100;
    ProbeView view{0, console_colour(SCREEN_WIDTH / 2, SCORE_ROW) - PROBE_SCORE_BASE};
    for (u32 button = 0; button < PROBE_BUTTONS; ++button) {
        const u32 colour = console_colour(button * PROBE_STRIPE_WIDTH + PROBE_STRIPE_WIDTH / 2, STRIPE_ROW);
        if (colour != PROBE_LIT && colour != PROBE_UNLIT)
            return {};
        view.keys |= (colour == PROBE_LIT) << button;
    }
    return view.score < PROBE_SCORE_LIMIT ? std::optional(view) : std::nullopt;
}
