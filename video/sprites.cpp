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

// Sprites keep what they cover, so that a semi-transparent one over another sprite is still blended with the
// layer beneath both.
template <TileMapping mapping>
void draw_sprites_over_pairs(unsigned priority, unsigned start, unsigned end, u32* pair_line,
                             u32 ordinary_flags, u32 semi_transparent_flags)
{
    for_each_sprite(priority, start, end, [=](const Sprite& sprite, ColumnRun run) {
        const u32 flags = sprite.mode == SPRITE_NORMAL ? ordinary_flags : semi_transparent_flags;
        draw_sprite(SpriteWriter<SpritePairForm>{pair_line}, sprite, mapping, run, flags);
    });
}

// With the alpha effect, a semi-transparent sprite is a first target whatever BLDCNT says. While no sprite
// on the line can be blended, the sprites keep nothing beneath them.
template <TileMapping mapping, LayerRenderer<u32> top>
void draw_pair_sprites(unsigned priority, unsigned start, unsigned end, u32* pair_line)
{
    const u32 flags = target_flags(LAYER_SPRITES);
    if (!(flags & px_first_target) && semi_sprite_counts[io16(REG_VCOUNT)] == 0)
        return top(priority, start, end, pair_line);
    draw_sprites_over_pairs<mapping>(priority, start, end, pair_line, flags, flags | px_first_target);
}

// Without it, only the semi-transparent sprites are blended; an ordinary sprite that is a first target is
// still brightened or darkened.
template <TileMapping mapping>
void draw_semi_sprites(unsigned priority, unsigned start, unsigned end, u32* pair_line)
{
    const u32 ordinary_flags = is_first_target(LAYER_SPRITES) ? px_fade_target : 0;
    draw_sprites_over_pairs<mapping>(priority, start, end, pair_line, ordinary_flags, px_first_target);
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
