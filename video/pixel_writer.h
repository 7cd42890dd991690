// What a layer puts into a line. The renderers are templates over these small types, so that each form and
// role gets machine code of its own and no inner loop asks which it is drawing.
#pragma once

#include "video/line.h"

// A form gives the flags of a layer's entries, the element that shows the backdrop, and the element that
// results when an entry covers an old one.
struct ColourForm {
    using Pixel = u16;
    static u32 flags(u32) { return 0; }
    static u32 backdrop() { return palette_rgb565[BACKDROP_INDEX]; }
    static u32 cover(u32, u32 entry) { return palette_rgb565[entry]; }
};

template <class Element>
struct EntryForm {
    using Pixel = Element;
    static u32 flags(u32 layer) { return target_flags(layer); }
    static u32 backdrop() { return backdrop_entry(); }
    static u32 cover(u32, u32 entry) { return entry; }
};

using IndexForm = EntryForm<u16>;
using TopForm = EntryForm<u32>; // keeps nothing beneath

struct PairForm : TopForm {
    static u32 cover(u32 old, u32 entry) { return make_field(PAIR_BENEATH, old) | entry; }
};

// Where it is transparent, the back-most layer of a span lays the backdrop; the others change nothing.
enum class Role { Base, Over };

// A writer says what column x of its line becomes under an opaque texel and under a transparent one.
template <class Form, Role role>
struct PixelWriter {
    static constexpr bool LAYS_BACKDROP = role == Role::Base;

    typename Form::Pixel* line;
    u32 backdrop = LAYS_BACKDROP ? Form::backdrop() : 0;

    u32 transparent(unsigned x) const { return LAYS_BACKDROP ? backdrop : line[x]; }
    u32 opaque(unsigned x, u32 entry) const { return Form::cover(transparent(x), entry); }
};

// Value 0 is transparent; any other stands for the entry `first_entry + value`. The choice is made with a
// mask, because a branch that follows the picture's detail cannot be predicted. A value has at most 8 bits,
// so a shift by 8 makes the mask; the compiler would turn a shift by 31 back into a test.
template <class Writer>
[[gnu::always_inline]] inline void draw_texel(Writer writer, unsigned x, u32 first_entry, u32 value)
{
    const u32 is_opaque = u32(-s32(value) >> 8);
    const u32 under = writer.transparent(x);
    writer.line[x] = under ^ ((under ^ writer.opaque(x, first_entry + value)) & is_opaque);
}

template <class Writer>
[[gnu::always_inline]] inline void draw_transparent(Writer writer, unsigned start, unsigned end)
{
    if constexpr (Writer::LAYS_BACKDROP) {
#pragma GCC unroll 8
        for (unsigned x = start; x < end; x++)
            writer.line[x] = writer.transparent(x);
    }
}
