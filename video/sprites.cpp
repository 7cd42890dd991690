#include "video/sprites.h"

#include "video/sprite_walk.h"

namespace {

// Sprites are one layer and never blend with each other: one that covers another takes its place on top.
struct SpritePairForm : TopForm {
    static u32 cover(u32 old, u32 entry)
    {
        const u32 shift = get_field(~old, px_sprite) * PAIR_BENEATH_SHIFT; // 0 over a sprite
        return (old << shift & PAIR_BENEATH) | entry;
    }
};

template <class Form>
using SpriteWriter = PixelWriter<Form, Role::Over>;

template <class Form, TileMapping mapping>
void draw_sprites(unsigned priority, unsigned start, unsigned end, typename Form::Pixel* line)
{
    const u32 flags = Form::flags(LAYER_SPRITES);
    for_each_sprite(priority, start, end, [=](const Sprite& sprite, ColumnRun run) {
        draw_sprite(SpriteWriter<Form>{line}, sprite, mapping, run, flags);
    });
}

template <TileMapping mapping, LayerRenderer<u32> top>
void draw_pair_sprites(unsigned priority, unsigned start, unsigned end, u32* pair_line)
{
    (is_first_target(LAYER_SPRITES) ? draw_sprites<SpritePairForm, mapping> : top)(priority, start, end,
                                                                                   pair_line);
}

template <TileMapping mapping>
void draw_semi_sprites(unsigned priority, unsigned start, unsigned end, u32* pair_line)
{
    const u32 flags = target_flags(LAYER_SPRITES);
    for_each_sprite(priority, start, end, [=](const Sprite& sprite, ColumnRun run) {
        if (sprite.mode == SPRITE_NORMAL)
            draw_sprite(SpriteWriter<TopForm>{pair_line}, sprite, mapping, run, flags);
        else
            draw_sprite(SpriteWriter<SpritePairForm>{pair_line}, sprite, mapping, run, px_first_target);
    });
}

constexpr auto sprites_colour_1d = draw_sprites<ColourForm, TileMapping::OneDimensional>;
constexpr auto sprites_colour_2d = draw_sprites<ColourForm, TileMapping::TwoDimensional>;
constexpr auto sprites_index_1d = draw_sprites<IndexForm, TileMapping::OneDimensional>;
constexpr auto sprites_index_2d = draw_sprites<IndexForm, TileMapping::TwoDimensional>;
constexpr auto sprites_top_1d = draw_sprites<TopForm, TileMapping::OneDimensional>;
constexpr auto sprites_top_2d = draw_sprites<TopForm, TileMapping::TwoDimensional>;
constexpr auto sprites_pair_1d = draw_pair_sprites<TileMapping::OneDimensional, sprites_top_1d>;
constexpr auto sprites_pair_2d = draw_pair_sprites<TileMapping::TwoDimensional, sprites_top_2d>;
constexpr auto sprites_semi_1d = draw_semi_sprites<TileMapping::OneDimensional>;
constexpr auto sprites_semi_2d = draw_semi_sprites<TileMapping::TwoDimensional>;

} // namespace

const SpriteRenderers<u16> colour_sprite_renderers = {sprites_colour_1d, sprites_colour_2d};
const SpriteRenderers<u16> index_sprite_renderers = {sprites_index_1d, sprites_index_2d};
const SpriteRenderers<u32> pair_sprite_renderers = {sprites_pair_1d, sprites_pair_2d};
const SpriteRenderers<u32> semi_sprite_renderers = {sprites_semi_1d, sprites_semi_2d};
