// The sprite renderers. Each draws the sprites of one priority, and writes only their opaque texels.
#pragma once

#include "video/line.h"

// The rows of tiles of an image follow each other, or lie under each other on a sheet 32 tiles wide.
enum class TileMapping { OneDimensional, TwoDimensional };

template <class Pixel>
struct SpriteRenderers {
    LayerRenderer<Pixel> one_dimensional;
    LayerRenderer<Pixel> two_dimensional;

    LayerRenderer<Pixel> for_mapping(u32 dispcnt) const
    {
        return dispcnt & DISPCNT_SPRITES_1D ? one_dimensional : two_dimensional;
    }
};

extern const SpriteRenderers<u16> colour_sprite_renderers;
extern const SpriteRenderers<u16> index_sprite_renderers;

// For lines on which BLDCNT asks for alpha blending: all sprites keep what they cover, and semi-transparent
// ones are first targets whatever BLDCNT says.
extern const SpriteRenderers<u32> pair_sprite_renderers;

// For other lines with semi-transparent sprites: those alone are blended, with the layer beneath the
// sprites, whatever BLDCNT says.
extern const SpriteRenderers<u32> semi_sprite_renderers;
