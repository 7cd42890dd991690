// The colour effects: passes that turn a span of an index line or a pair line into colours in the frame row.
#pragma once

#include "core/types.h"

// The effect that BLDCNT selects, or EFFECT_NONE when its targets or coefficients let it change nothing.
u32 active_effect();

struct EffectPasses {
    // First targets are darkened or brightened. The index line may be the row itself.
    void (*darken)(const u16* index_line, u16* row, unsigned start, unsigned end);
    void (*brighten)(const u16* index_line, u16* row, unsigned start, unsigned end);

    // A first target over a second target is blended with it.
    void (*alpha)(const u32* pair_line, u16* row, unsigned start, unsigned end);

    // The same, and the first targets that are not blended are darkened or brightened.
    void (*alpha_darken)(const u32* pair_line, u16* row, unsigned start, unsigned end);
    void (*alpha_brighten)(const u32* pair_line, u16* row, unsigned start, unsigned end);
};

// For lines whose entries are all palette indices, and for lines that may hold direct colours.
extern const EffectPasses palette_passes;
extern const EffectPasses direct_colour_passes;
