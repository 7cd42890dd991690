/*
 * Puts the registers, video memory, palette and sprites into a known state, and draws single lines
 * from them with the renderer or the model. The setters and both line functions share the
 * emulator's global memory, so a test clears the scene, sets what it needs and then asks for a
 * line.
 */
#include "tests/video/scene.h"

#include "core/timing.h"
#include "tests/video/model.h"

#include <algorithm>
#include <cstring>

void clear_scene()
{
    std::memset(io_reg_block, 0, IO_SIZE);
    std::memset(vram_area, 0, VRAM_SIZE);
    for (u32 index = 0; index < PALETTE_COLOURS; index++)
        set_colour(index, 0);
    // Zeroed attributes would describe a visible sprite in the top left corner, so each one is
    // hidden explicitly.
    for (unsigned number = 0; number < SPRITE_COUNT; number++)
        set_sprite(number, ATTR0_HIDDEN, 0, 0);
    std::ranges::fill(affine_ref_x, 0);
    std::ranges::fill(affine_ref_y, 0);
    frame_skip_now = false;
}

void set_colour(u32 index, u16 guest_colour)
{
    palette_store(index * 2, guest_colour);
}

void set_sprite(unsigned number, u32 attr0, u32 attr1, u32 attr2)
{
    // Only three halfwords are written: the entry's fourth holds a parameter of an affine group.
    u8* entry = oam_area + number * OAM_ENTRY_BYTES;
    halfword_at(entry) = u16(attr0);
    halfword_at(entry + 2) = u16(attr1);
    halfword_at(entry + 4) = u16(attr2);
    sprite_lists_dirty = 1;
}

void set_sprite_parameters(unsigned group, s32 pa, s32 pb, s32 pc, s32 pd)
{
    // A group's parameters are spread over four entries, one in the last halfword of each: group 1
    // has them at bytes 38, 46, 54 and 62.
    u32 offset = group * OAM_GROUP_BYTES + OAM_PARAMETER_OFFSET;
    for (const s32 parameter : {pa, pb, pc, pd}) {
        halfword_at(oam_area + offset) = u16(parameter);
        offset += OAM_ENTRY_BYTES;
    }
    sprite_lists_dirty = 1;
}

Line rendered_line(unsigned y)
{
    io16(REG_VCOUNT) = u16(y);
    video_render_line();
    Line line;
    std::copy_n(frame_buffer + y * SCREEN_WIDTH, SCREEN_WIDTH, line.begin());
    return line;
}

// Reads the reference points as they stand. rendered_line steps them in rotating modes, so for the
// same line this has to be called first.
Line modelled_line(unsigned y)
{
    io16(REG_VCOUNT) = u16(y);
    return model_line({affine_ref_x[0], affine_ref_y[0]}, {affine_ref_x[1], affine_ref_y[1]});
}
