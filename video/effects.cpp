/*
 * Turns the entries of index and pair lines into RGB565 colours, fading or blending those whose
 * flags ask for it. PaletteColours and BitmapColours find the colour of an entry, Fade and
 * blend_elements do the arithmetic on spread colours, and passes_of builds one set of passes for
 * each colour source. The coefficients are read from the registers once per span, before its loop,
 * so a register write takes effect from the next span.
 */
#include "video/effects.h"

#include "video/line.h"

#include <algorithm>

namespace {

constexpr u32 COEFFICIENT_BITS = 4;
constexpr u32 COEFFICIENT_ONE = 1 << COEFFICIENT_BITS;

// A colour is spread over a word, green in the high half, so that one multiply scales all three channels:
// the gaps between them take the carries and the fractions.
constexpr u32 CHANNELS = 0x07E0F81F;
// The bit just above each channel: bit 5 for blue, 16 for red and 27 for green.
constexpr u32 CHANNEL_OVERFLOWS = 0x08010020;

// Pure green, 0x07E0, becomes 0x07E00000, while red and blue keep their places. Even white times
// 32, the largest sum of two coefficients, is 0xFC1F03E0 and still fits in 32 bits.
constexpr u32 spread(u32 colour)
{
    return (colour | colour << 16) & CHANNELS;
}

constexpr u16 fold(u32 channels)
{
    // Drops the fractions and overflow bits in the gaps, which would otherwise land in a
    // neighbouring channel when green moves back down.
    channels &= CHANNELS;
    return u16(channels | channels >> 16);
}

// Fills each channel that has overflowed. The second shift reaches the sixth bit of green.
constexpr u32 saturate(u32 channels)
{
    // For blue, 0x20 - 0x01 gives 0x1F, all five bits. For green the subtraction fills only the
    // upper five of six bits. Stray bits fall into the gaps, and fold must remove them. One
    // overflow bit per channel is enough, as a sum is at most twice the channel's maximum.
    const u32 overflows = channels & CHANNEL_OVERFLOWS;
    const u32 five_bits = overflows - (overflows >> 5);
    return channels | five_bits | five_bits >> 1;
}

u32 coefficient(u32 reg, u32 field)
{
    // The fields hold up to 31, so a value of 20 counts as 16, which is the whole colour.
    return std::min(get_field(io16(reg), field), COEFFICIENT_ONE);
}

// Where a pass finds the colour of the entry in column x.
struct PaletteColours {
    static u16 of(u32 entry, unsigned) { return palette_rgb565[entry & px_palette_index]; }
};

struct BitmapColours {
    static u16 of(u32 entry, unsigned x)
    {
        // Either half of a pair may be the direct colour; the column alone finds it.
        return entry & px_direct_colour ? direct_colours[x] : PaletteColours::of(entry, x);
    }
};

// Moves first targets EVY sixteenths of the way to black or to white.
template <class Colours>
class Fade {
public:
    static Fade to_black() { return Fade(0); }
    static Fade to_white() { return Fade(CHANNELS); }

    // The entry may be a whole pair element: the flags and the index lie in the low half, so the
    // covered entry has no influence.
    u16 operator()(u32 entry, unsigned x) const
    {
        const u16 colour = Colours::of(entry, x);
        return entry & (px_first_target | px_fade_target)
                   ? fold(added + (spread(colour) * kept >> COEFFICIENT_BITS))
                   : colour;
    }

private:
    explicit Fade(u32 goal)
    {
        const u32 evy = coefficient(REG_BLDY, BLDY_EVY);
        kept = COEFFICIENT_ONE - evy;
        // The fractions are masked off here so that they cannot carry when the scaled colour is
        // added. With EVY 8 towards white, a blue of 10 becomes 15 + 5 = 20. The two weights add
        // up to 16, so no channel overflows.
        added = goal * evy >> COEFFICIENT_BITS & CHANNELS;
    }

    u32 kept, added;
};

template <class Colours>
void fade_span(const u16* index_line, u16* row, unsigned start, unsigned end, Fade<Colours> fade)
{
    for (unsigned x = start; x < end; x++)
        row[x] = fade(index_line[x], x);
}

template <bool may_overflow, class Colours, class Unblended>
void blend_elements(const u32* pair_line, u16* row, unsigned start, unsigned end, u32 eva, u32 evb,
                    Unblended unblended)
{
    // One comparison tests both flags. Where nothing lies beneath, the high half is 0 and lacks
    // the second target flag, so the element is not blended.
    constexpr u32 BLENDED = px_first_target | make_field(PAIR_BENEATH, px_second_target);
    for (unsigned x = start; x < end; x++) {
        const u32 element = pair_line[x];
        if ((element & BLENDED) == BLENDED) {
            const u32 top = spread(Colours::of(element, x));
            const u32 beneath = spread(Colours::of(get_field(element, PAIR_BENEATH), x));
            // The products are added before the shift so that their fractions count together: 15
            // and 1 at eight sixteenths each give 128 >> 4 = 8, where separate shifts would give
            // 7.
            const u32 sum = (top * eva + beneath * evb) >> COEFFICIENT_BITS;
            row[x] = fold(may_overflow ? saturate(sum) : sum);
        } else {
            row[x] = unblended(element, x);
        }
    }
}

template <class Colours, class Unblended>
void blend_span(const u32* pair_line, u16* row, unsigned start, unsigned end, Unblended unblended)
{
    const u32 eva = coefficient(REG_BLDALPHA, BLDALPHA_EVA);
    const u32 evb = coefficient(REG_BLDALPHA, BLDALPHA_EVB);
    // Saturation is needed only when the weights exceed 16 together: 31 and 31 at 16 each give 62,
    // which is cut to 31. Choosing here keeps the test out of the loop.
    if (eva + evb > COEFFICIENT_ONE)
        blend_elements<true, Colours>(pair_line, row, start, end, eva, evb, unblended);
    else
        blend_elements<false, Colours>(pair_line, row, start, end, eva, evb, unblended);
}

template <class Colours>
void fx_darken(const u16* index_line, u16* row, unsigned start, unsigned end)
{
    fade_span(index_line, row, start, end, Fade<Colours>::to_black());
}

template <class Colours>
void fx_brighten(const u16* index_line, u16* row, unsigned start, unsigned end)
{
    fade_span(index_line, row, start, end, Fade<Colours>::to_white());
}

template <class Colours>
void fx_alpha(const u32* pair_line, u16* row, unsigned start, unsigned end)
{
    blend_span<Colours>(pair_line, row, start, end,
                        [](u32 element, unsigned x) { return Colours::of(element, x); });
}

template <class Colours>
void fx_alpha_darken(const u32* pair_line, u16* row, unsigned start, unsigned end)
{
    blend_span<Colours>(pair_line, row, start, end, Fade<Colours>::to_black());
}

template <class Colours>
void fx_alpha_brighten(const u32* pair_line, u16* row, unsigned start, unsigned end)
{
    blend_span<Colours>(pair_line, row, start, end, Fade<Colours>::to_white());
}

template <class Colours>
constexpr EffectPasses passes_of = {
    .darken = fx_darken<Colours>,
    .brighten = fx_brighten<Colours>,
    .alpha = fx_alpha<Colours>,
    .alpha_darken = fx_alpha_darken<Colours>,
    .alpha_brighten = fx_alpha_brighten<Colours>,
};

} // namespace

u32 active_effect()
{
    const u32 bldcnt = io16(REG_BLDCNT);
    const u32 effect = get_field(bldcnt, BLDCNT_EFFECT);
    if (!(bldcnt & BLDCNT_FIRST_TARGETS))
        return EFFECT_NONE;
    if (effect == EFFECT_ALPHA) {
        // An EVA field of 31 counts as 16, and with EVB 0 the blend would return the top colour
        // unchanged, so the pair line can be avoided.
        const bool shows_only_top = (io16(REG_BLDALPHA) & (BLDALPHA_EVA | BLDALPHA_EVB)) == BLDALPHA_EVA;
        return (bldcnt & BLDCNT_SECOND_TARGETS) && !shows_only_top ? EFFECT_ALPHA : EFFECT_NONE;
    }
    // With EVY 0 a fade would change no colour. If BLDCNT selects no effect, the value returned is
    // EFFECT_NONE either way.
    return io16(REG_BLDY) & BLDY_EVY ? effect : EFFECT_NONE;
}

const EffectPasses palette_passes = passes_of<PaletteColours>;
const EffectPasses direct_colour_passes = passes_of<BitmapColours>;
