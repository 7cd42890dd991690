/*
 * Carries out the guest's stores to I/O registers, together with their side effects. Plain
 * registers just keep the value, while sound, timer and DMA control stores go to their own units.
 * A byte whose effect depends on the whole register is merged into a halfword for `io_write16`,
 * and a word is split into two halfwords unless it is for a picture or sound register. The
 * returned `StoreAlert` passes a halt, or what the DMA unit reports, back to the caller.
 */
#include "core/io.h"

#include "core/dma.h"
#include "core/memory.h"
#include "core/timers.h"
#include "cpu/guest_state.h"
#include "sound/sound.h"
#include "video/video.h"

#include <initializer_list>

namespace {

// These bits report the state of the display, so a store by the guest must not change them.
constexpr u32 DISPSTAT_FLAGS = DISPSTAT_VBLANK | DISPSTAT_HBLANK | DISPSTAT_VCOUNT_MATCH;
constexpr u32 HALTCNT_STOP = 0x01;
constexpr unsigned AFFINE_REF_BITS = 28;

// Those of the backgrounds, the windows and the colour effects.
constexpr bool is_picture_register(u32 offset)
{
    return offset >= REG_BG0CNT && offset < REG_SOUND1CNT_L;
}

constexpr bool is_sound_register(u32 offset)
{
    return offset >= REG_SOUND1CNT_L && offset < SOUND_REGISTERS_END;
}

constexpr bool is_timer_register(u32 offset)
{
    return offset >= REG_TM0CNT_L && offset < REG_TM0CNT_L + TIMER_COUNT * TIMER_REG_STRIDE;
}

constexpr unsigned timer_of(u32 offset)
{
    return (offset - REG_TM0CNT_L) / TIMER_REG_STRIDE;
}

// The internal reference point that is fed by a byte of BG2X, BG2Y, BG3X or BG3Y; null for any other.
s32* affine_ref_of(u32 offset)
{
    switch (offset & ~3) {
    case REG_BG2X: return &affine_ref_x[0];
    case REG_BG2Y: return &affine_ref_y[0];
    case REG_BG3X: return &affine_ref_x[1];
    case REG_BG3Y: return &affine_ref_y[1];
    default: return nullptr;
    }
}

void reload_affine_ref(u32 offset)
{
    // The register holds a signed number of 28 bits: 0x0FFFFF00 becomes -256. A store to any part
    // of it reloads the whole point.
    if (s32* ref = affine_ref_of(offset))
        *ref = sign_extend(io32(offset & ~3), AFFINE_REF_BITS);
}

StoreAlert halt(u32 haltcnt)
{
    guest_slot(SLOT_HALT_STATE) = haltcnt & HALTCNT_STOP ? CPU_STOPPED : CPU_HALTED;
    return ALERT_HALT;
}

// `halfword` with the byte at `offset` replaced.
constexpr u32 with_byte(u32 halfword, u32 offset, u32 byte)
{
    // With 0x1234 and the byte 0xAB, an odd offset gives 0xAB34 and an even one 0x12AB.
    return offset % 2 ? (halfword & 0x00FF) | byte << 8 : (halfword & 0xFF00) | byte;
}

StoreAlert write_as_halfword(u32 offset, u32 byte)
{
    return io_write16(offset & ~1, with_byte(io16(offset & ~1), offset, byte));
}

void write_timer_byte(u32 offset, u32 byte)
{
    const unsigned index = timer_of(offset);
    const u32 control = timer_control_register(index);
    if (offset < control)
        timer_write_reload(index, with_byte(timer_reload_value(index), offset, byte));
    else if (offset == control)
        write_as_halfword(offset, byte);
    else
        io8(offset) = byte;
}

} // namespace

StoreAlert io_write8(u32 offset, u32 value)
{
    switch (offset) {
    // Only these bytes need the halfword path: the mode bits and the display flags are in low
    // bytes, and a DMA channel's enable bit is in the high one.
    case REG_DISPCNT:
    case REG_DISPSTAT:
    case dma_control_register(0) + 1:
    case dma_control_register(1) + 1:
    case dma_control_register(2) + 1:
    case dma_control_register(3) + 1: return write_as_halfword(offset, value);
    case REG_VCOUNT:
    case REG_VCOUNT + 1: break;
    case REG_IF:
    case REG_IF + 1: io8(offset) &= ~value; break;
    case REG_HALTCNT: return halt(value);
    default:
        if (is_sound_register(offset)) {
            sound_write8(offset, value);
        } else if (is_timer_register(offset)) {
            write_timer_byte(offset, value);
        } else {
            io8(offset) = value;
            reload_affine_ref(offset);
        }
    }
    return ALERT_NONE;
}

StoreAlert io_write16(u32 offset, u32 value)
{
    switch (offset) {
    case REG_DISPCNT:
        // Storing the same mode again leaves the sprite lists as they are.
        if ((value ^ io16(REG_DISPCNT)) & DISPCNT_MODE)
            sprite_lists_dirty = 1;
        io16(REG_DISPCNT) = value;
        break;
    case REG_DISPSTAT:
        io16(REG_DISPSTAT) = (io16(REG_DISPSTAT) & DISPSTAT_FLAGS) | (value & ~DISPSTAT_FLAGS);
        break;
    case dma_control_register(0):
    case dma_control_register(1):
    case dma_control_register(2):
    // Channel 1's control is at 0x0C6, and (0x0C6 - 0x0BA) / 12 gives 1.
    case dma_control_register(3): return dma_write_control((offset - REG_DMA0CNT_H) / DMA_REG_STRIDE, value);
    case REG_VCOUNT:
    case REG_KEYINPUT:
    case REG_WAITCNT: break;
    // Writing a 1 acknowledges an interrupt: with 0x0009 pending, storing 0x0001 leaves 0x0008.
    case REG_IF: io16(REG_IF) &= ~value; break;
    // HALTCNT is the high byte of this halfword.
    case REG_POSTFLG: return halt(value >> 8);
    default:
        if (is_sound_register(offset)) {
            sound_write16(offset, value);
        } else if (!is_timer_register(offset)) {
            io16(offset) = value;
            reload_affine_ref(offset);
        } else if (offset == timer_control_register(timer_of(offset))) {
            timer_write_control(timer_of(offset), value);
        } else {
            timer_write_reload(timer_of(offset), value);
        }
    }
    return ALERT_NONE;
}

StoreAlert io_write32(u32 offset, u32 value)
{
    // Games have DMA write these for every line, so they are worth storing whole.
    if (is_picture_register(offset)) {
        io32(offset) = value;
        reload_affine_ref(offset);
        return ALERT_NONE;
    }
    if (is_sound_register(offset)) {
        sound_write32(offset, value);
        return ALERT_NONE;
    }
    // The low half goes first, so that a timer's reload value or a DMA channel's count is in place
    // when the control register in the high half starts it.
    const StoreAlert low = io_write16(offset, value & 0xFFFF);
    const StoreAlert high = io_write16(offset + 2, value >> 16);
    return high != ALERT_NONE ? high : low;
}

void affine_refs_reload()
{
    // Drops whatever the internal points have advanced to and takes them from the registers again.
    for (u32 offset : {REG_BG2X, REG_BG2Y, REG_BG3X, REG_BG3Y})
        reload_affine_ref(offset);
}
