// The renderer, as the rest of the machine sees it. It draws one scanline at a time from the registers and
// memories as they stand at that moment, and never writes to either.
#pragma once

#include "core/hardware.h"

class StateFields;

// The picture: rows of RGB565 pixels, one after another.
extern u16 frame_buffer[SCREEN_WIDTH * SCREEN_HEIGHT];

// The points of BG2 and BG3 that the next line starts at, with 8 fraction bits. The renderer steps each
// after the lines on which the display mode rotates and scales its background; the core reloads them at
// vertical blank and when the guest writes BGxX or BGxY.
extern s32 affine_ref_x[2];
extern s32 affine_ref_y[2];

// To be set by whatever changes sprite attribute memory or the display mode.
extern u32 sprite_lists_dirty;

// Draws line VCOUNT, which must be a visible one, unless the frame is skipped.
void video_render_line();

// Hands `frame_buffer` to the host, unless the coming frame is skipped.
void video_present_frame();

// The renderer's section of a save state: the reference points. The picture is not saved.
void affine_state_fields(StateFields& state);
