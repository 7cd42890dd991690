/*
 * Keeps a copy of the whole palette in RAM and fades it towards moonlight as dusk deepens.
 * palette_load fills the banks that keep their colours, palette_prepare works out the rest ahead
 * of the vertical blank, and palette_show copies everything at once. Fading starts from the
 * original art each time, so it does not build up and can run backwards when day returns.
 */
#include "demo/palette.h"

#include "demo/runtime/cartridge.h"

#include <algorithm>

namespace {

alignas(4) Colours<PALETTE_COLOURS> palette;
Colours<SCREEN_HEIGHT + 1> backdrop;
// No real dusk has this value, so the first palette_prepare does the full work.
u32 prepared_dusk = ~0u;

// Red fades most and blue least.
IWRAM_CODE ARM_CODE void dim(std::span<const Colour> colours, Colour* dest, u32 dusk)
{
    for (const Colour colour : colours) {
        const u32 red = bits(colour, 0, 5), green = bits(colour, 5, 5), blue = bits(colour, 10, 5);
        // White, 31 in each part, becomes red 9, green 12 and blue 21; black becomes a faint blue.
        const Colour moonlit =
            red * 5 / 16 | (green * 3 / 8 + 1) << 5 | (blue * 3 / 8 + (red + green) / 8 + 3) << 10;
        *dest++ = mix(colour, moonlit, dusk, NIGHT);
    }
}

Colour* background_bank(u32 bank)
{
    return &palette[bank * BANK_COLOURS];
}

Colour* sprite_bank(u32 bank)
{
    return &palette[FIRST_SPRITE_COLOUR + bank * BANK_COLOURS];
}

void prepare_trees(u32 dusk)
{
    for (u32 step = 0; step < HAZE_STEPS; step++) {
        Bank hazy;
        // Haze goes in before the dimming, so that it darkens with the tree. The farthest step is
        // five eighths haze.
        for (u32 i = 0; i < BANK_COLOURS; i++)
            hazy[i] = mix(TREE_COLOURS[i], rgb(HAZE), step, 8);
        dim(hazy, sprite_bank(BANK_TREES + step), dusk);
    }
}

void prepare_light(u32 dusk)
{
    dim(SKY_COLOURS, backdrop.data(), dusk);
    dim(GROUND_COLOURS, palette.data(), dusk);
    dim(CLOUD_COLOURS, background_bank(BANK_CLOUDS), dusk);
    dim(MOUNTAIN_COLOURS, background_bank(BANK_MOUNTAINS), dusk);
    const Colour haze = rgb(HAZE);
    // Dimmed once here, then spread over the lines below.
    dim({&haze, 1}, &backdrop[HORIZON], dusk);
    std::fill(backdrop.begin() + HORIZON, backdrop.end(), backdrop[HORIZON]);

    prepare_trees(dusk);
    // The bird and the sun fade half as far, to stay visible at night.
    dim(BIRD_COLOURS, sprite_bank(BANK_BIRD), dusk / 2);
    dim(SUN_COLOURS, sprite_bank(BANK_SUN), dusk / 2);
}

} // namespace

void palette_load()
{
    std::ranges::copy(RING_COLOURS, sprite_bank(BANK_RING));
    std::ranges::copy(GOLD_COLOURS, sprite_bank(BANK_GOLD));
    std::ranges::copy(WHITE_COLOURS, sprite_bank(BANK_WHITE));
    std::ranges::copy(GOLD_COLOURS, background_bank(BANK_CAPTION_GOLD));
    std::ranges::copy(WHITE_COLOURS, background_bank(BANK_CAPTION_WHITE));
}

void palette_prepare(u32 dusk, u32 frame)
{
    if (dusk != prepared_dusk)
        prepare_light(dusk);
    prepared_dusk = dusk;

    if (frame % 8 == 0) {
        Colour* glints = &palette[FIRST_GLINT_COLOUR];
        std::rotate(glints, glints + 1, glints + GLINT_COLOUR_COUNT);
    }
}

void palette_show()
{
    dma_copy(palette.data(), memory_at<void>(REGION_PALETTE), sizeof palette);
}

const Colour* backdrop_colours()
{
    return backdrop.data();
}
