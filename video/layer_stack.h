// The layers that the current line shows, from back to front.
#pragma once

#include "video/registers.h"

// Entry n stands for background n, and entry STACK_SPRITES + p for the sprites of priority p.
constexpr u32 STACK_SPRITES = BG_COUNT;

extern u32 layer_stack[BG_COUNT + PRIORITY_COUNT];
extern u32 layer_stack_len;

// `layers` is the set that may show. A priority that has no sprite on the line gets no entry.
void layer_stack_build(u32 layers);

// The LAYER_ bit that enables an entry.
constexpr u32 layer_of(u32 stack_entry)
{
    return stack_entry < STACK_SPRITES ? LAYER_BG0 << stack_entry : LAYER_SPRITES;
}
