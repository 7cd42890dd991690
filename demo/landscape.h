// The backgrounds: two scrolling panoramas for the sky, and a rotating one that is scaled line by line into a
// plain. A window darkens a panel of it, for captions.
#pragma once

#include "demo/geometry.h"

constexpr int PANEL_WIDTH = 208;

// Sprites of a priority lie in front of the backgrounds that have it.
enum Priority : u32 { PRIORITY_FRONT, PRIORITY_GROUND, PRIORITY_SKY };

void landscape_load();
void landscape_prepare(const Camera& camera, u32 frame, u32 panel_width);

// In the vertical blank, and after any other use of DMA channel 3.
void landscape_show();

// From the VCOUNT interrupt, which comes just above the panel.
void landscape_reach_panel();

// The panel's two lines of text.
void landscape_set_captions(std::string_view upper, std::string_view lower);
