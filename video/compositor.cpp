/*
 * Draws the stacked layers of a span from back to front and then applies the colour effect.
 * compose_span picks a line format from the effect and from the semi-transparent sprites on the
 * line, draw_layers fills that line through the matching LineRecipe, and a pass turns its entries
 * into colours. A span with neither goes into the row as finished colours and needs no pass. The
 * layer stack and the sprite lists are shared state that must already be built for the line in
 * REG_VCOUNT.
 */
#include "video/compositor.h"

#include "video/backgrounds.h"
#include "video/effects.h"
#include "video/layer_stack.h"
#include "video/sprite_lists.h"
#include "video/sprites.h"

#include <span>

namespace {

constexpr u32 EVERYTHING_ENABLED = ALL_LAYERS | WINDOW_EFFECTS;

// The renderers that build a line in one format.
template <class Pixel>
struct LineRecipe {
    // A pointer to member, so that one recipe can pick its format from the table entry of
    // whichever background and mode is being drawn.
    RoleRenderers<Pixel> BackgroundRenderers::*backgrounds;
    const SpriteRenderers<Pixel>& sprites;
    void (*fill)(u32 value, Pixel* line, unsigned start, unsigned end);
    u32 (*backdrop)(); // what `fill` is given to show the backdrop
};

// Gives the constant the same signature as backdrop_entry. A colour line needs the bare index,
// because span_fill_palette looks it up without masking off flags.
u32 backdrop_index()
{
    return BACKDROP_INDEX;
}

constexpr LineRecipe<u16> COLOUR_RECIPE = {&BackgroundRenderers::colour, colour_sprite_renderers,
                                           span_fill_palette, backdrop_index};
constexpr LineRecipe<u16> INDEX_RECIPE = {&BackgroundRenderers::index, index_sprite_renderers,
                                          span_fill_colour, backdrop_entry};
constexpr LineRecipe<u32> ALPHA_RECIPE = {&BackgroundRenderers::pair, pair_sprite_renderers, pair_span_fill,
                                          backdrop_entry};
// Without the alpha effect no background blends, so the backgrounds use renderers that keep
// nothing beneath.
constexpr LineRecipe<u32> SEMI_RECIPE = {&BackgroundRenderers::top, semi_sprite_renderers, pair_span_fill,
                                         backdrop_entry};

std::span<const u32> stacked_layers()
{
    return {layer_stack, layer_stack_len};
}

// Modes 3 and 5 show BG2 in direct colours, which the passes must look for beside the line.
const EffectPasses& passes_of_mode(u32 mode)
{
    // Mode 4 holds palette indices and so stays with the palette passes.
    return mode == 3 || mode == 5 ? direct_colour_passes : palette_passes;
}

template <class Pixel>
void draw_layers(const LineRecipe<Pixel>& recipe, unsigned start, unsigned end, Pixel* line, u32 control,
                 u32 dispcnt)
{
    const auto& backgrounds = bg_line_table[get_field(dispcnt, DISPCNT_MODE)];
    const LayerRenderer<Pixel> draw_sprites = recipe.sprites.for_mapping(dispcnt);

    // A background lays the backdrop as it goes when it is the back-most layer; otherwise that takes a fill.
    bool has_backdrop = false;
    for (const u32 entry : stacked_layers()) {
        // A layer that the window control hides does not count as the back-most one. With BG3 and
        // BG1 stacked and a control of 0x37, BG3 (0x08) is skipped and BG1 is drawn in the base
        // role.
        if (!(control & layer_of(entry)))
            continue;
        if (entry < STACK_SPRITES) {
            const RoleRenderers<Pixel>& roles = backgrounds[entry]->*recipe.backgrounds;
            (has_backdrop ? roles.over : roles.base)(entry, start, end, line);
        } else {
            // Sprites cover only some of the columns, so the backdrop has to be there first.
            if (!has_backdrop)
                recipe.fill(recipe.backdrop(), line, start, end);
            draw_sprites(entry - STACK_SPRITES, start, end, line);
        }
        has_backdrop = true;
    }
    // With no layer showing, the span must still be written, since the pair line starts
    // uninitialised.
    if (!has_backdrop)
        recipe.fill(recipe.backdrop(), line, start, end);
}

} // namespace

void compose_span(unsigned start, unsigned end, u16* row, u32 control, u32 dispcnt)
{
    const u32 effect = control & WINDOW_EFFECTS ? active_effect() : EFFECT_NONE;
    // Semi-transparent sprites blend whatever effect BLDCNT selects, so one on the line is enough
    // to call for a pair line.
    const bool has_semi_sprites = semi_sprite_counts[io16(REG_VCOUNT)] != 0;
    const EffectPasses& passes = passes_of_mode(get_field(dispcnt, DISPCNT_MODE));

    if (effect == EFFECT_ALPHA || has_semi_sprites) {
        // Indexed by screen column; only the columns from start to end are filled and read.
        u32 pair_line[SCREEN_WIDTH];
        draw_layers(effect == EFFECT_ALPHA ? ALPHA_RECIPE : SEMI_RECIPE, start, end, pair_line, control,
                    dispcnt);
        if (effect == EFFECT_DARKEN)
            passes.alpha_darken(pair_line, row, start, end);
        else if (effect == EFFECT_BRIGHTEN)
            passes.alpha_brighten(pair_line, row, start, end);
        else
            passes.alpha(pair_line, row, start, end);
    } else if (effect != EFFECT_NONE) {
        // The row holds the entries first and the colours afterwards. This works because the pass
        // reads column x before it writes column x and looks at no other column of the line.
        draw_layers(INDEX_RECIPE, start, end, row, control, dispcnt);
        (effect == EFFECT_DARKEN ? passes.darken : passes.brighten)(row, row, start, end);
    } else {
        draw_layers(COLOUR_RECIPE, start, end, row, control, dispcnt);
    }
}

void compose_line(u16* row, u32 dispcnt)
{
    compose_span(0, SCREEN_WIDTH, row, EVERYTHING_ENABLED, dispcnt);
}
