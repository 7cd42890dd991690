// Puts a frame of the game on a surface: scaled, turned and centred as the settings ask.
#pragma once

#include "app/gbaconfig.h"
#include "core/types.h"
#include "lib/graphics.h"

// In the frame's orientation: the width runs along the frame's rows, however they lie on the surface.
struct PictureSize {
    int width;
    int height;
};

// The size of the picture in a scale mode and direction, which never exceeds the surface.
PictureSize GetPictureSize(int scale, int direction, int surface_width, int surface_height);

// The largest picture with the frame's proportions in an area.
int FitKeepRatio(int area_width, int area_height, int* width, int* height);

// For each pixel of a picture, row after row, the number of the frame pixel that it shows.
int BuildScaleTable(int width, int height, u16* buf);

// The two freely scaling modes read `table`, built for the picture's size, unless the filter is on.
void DrawPicture(const u16* frame, const CGraphics& surface, const CGbaConfig& config, const u16* table);
