// Setting up a scene for the renderer and the model.
#pragma once

#include "core/memory.h"
#include "video/registers.h"
#include "video/video.h"

#include <array>

using Line = std::array<u16, SCREEN_WIDTH>;

// Everything black and switched off, with every sprite hidden.
void clear_scene();

void set_colour(u32 index, u16 guest_colour);
void set_sprite(unsigned number, u32 attr0, u32 attr1, u32 attr2);
void set_sprite_parameters(unsigned group, s32 pa, s32 pb, s32 pc, s32 pd);

Line rendered_line(unsigned y);
Line modelled_line(unsigned y);
