// The colour effects: passes that turn a span of an index line or a pair line into colours in the frame row.
#pragma once

#include "core/types.h"

// The effect that BLDCNT selects, or EFFECT_NONE when its targets or coefficients let it change nothing.
u32 active_effect();

// First targets are darkened or brightened. The index line may be the row itself.
void fx_darken(const u16* index_line, u16* row, unsigned start, unsigned end);
void fx_brighten(const u16* index_line, u16* row, unsigned start, unsigned end);

// A first target over a second target is blended with it.
void fx_alpha(const u32* pair_line, u16* row, unsigned start, unsigned end);

// The same, and the first targets that are not blended are darkened or brightened.
void fx_alpha_darken(const u32* pair_line, u16* row, unsigned start, unsigned end);
void fx_alpha_brighten(const u32* pair_line, u16* row, unsigned start, unsigned end);
