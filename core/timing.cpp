#include "core/timing.h"

#include "core/dma.h"
#include "core/host.h"
#include "core/io.h"
#include "core/memory.h"
#include "core/overload.h"
#include "core/timers.h"
#include "cpu/cache_flush.h"
#include "cpu/guest_state.h"
#include "sound/sound.h"
#include "video/video.h"

u32 total_cycles;
u32 cycles_to_event;
s32 video_countdown;
bool frame_skip_now;
u32 work_owed;
bool guest_held_back;

namespace {

u32 frame_skip_counter;

// What one pass of the timing loop has brought about.
struct Pass {
    u32 interrupts = 0;
    bool frame_ended = false;
};

void begin_hblank(Pass& pass)
{
    const u32 status = io16(REG_DISPSTAT);
    video_countdown += HBLANK_CYCLES;
    if (!(status & DISPSTAT_VBLANK)) {
        video_render_line();
        dma_run_waiting(DMA_START_HBLANK);
    }
    if (status & DISPSTAT_HBLANK_IRQ)
        pass.interrupts |= IRQ_HBLANK;
    io16(REG_DISPSTAT) = status | DISPSTAT_HBLANK;
}

void begin_line(Pass& pass)
{
    u32 status = io16(REG_DISPSTAT) & ~(DISPSTAT_HBLANK | DISPSTAT_VCOUNT_MATCH);
    u32 line = io16(REG_VCOUNT) + 1;
    video_countdown += DRAW_CYCLES;

    if (line == SCREEN_HEIGHT) {
        status |= DISPSTAT_VBLANK;
        if (status & DISPSTAT_VBLANK_IRQ)
            pass.interrupts |= IRQ_VBLANK;
        affine_refs_reload();
        dma_run_waiting(DMA_START_VBLANK);
    } else if (line == LINES_PER_FRAME) {
        status &= ~DISPSTAT_VBLANK;
        line = 0;
        pass.frame_ended = true;
    }

    if (line == get_field(status, DISPSTAT_VCOUNT_SETTING)) {
        status |= DISPSTAT_VCOUNT_MATCH;
        if (status & DISPSTAT_VCOUNT_IRQ)
            pass.interrupts |= IRQ_VCOUNT;
    }
    io16(REG_VCOUNT) = line;
    io16(REG_DISPSTAT) = status;
}

// Moves the machine on to its next event, and sets the budget that leads to the one after.
Pass advance_machine()
{
    const u32 elapsed = cycles_to_event;
    total_cycles += elapsed;
    pay_off_work(elapsed);

    Pass pass{.interrupts = timers_advance(elapsed)};
    video_countdown -= elapsed;
    if (video_countdown <= 0) {
        if (io16(REG_DISPSTAT) & DISPSTAT_HBLANK)
            begin_line(pass);
        else
            begin_hblank(pass);
    }
    if (pass.interrupts)
        request_interrupt(pass.interrupts);

    cycles_to_event = timers_next_overflow(video_countdown);
    return pass;
}

// The host gets its turn only when the machine has nothing half done. A state that it saves therefore resumes
// exactly, and nothing of this pass is left to spill into one that it loads.
void hand_off(bool frame_ended)
{
    g_state_loaded = 0;
    sound_dirty = false;
    sound_update(total_cycles);
    if (!frame_ended || g_state_loaded || guest_ended)
        return;

    frame_skip_decide();
    video_present_frame();
}

// Any enabled request ends a halt, even one that the processor may not take.
bool stays_halted()
{
    if (guest_slot(SLOT_HALT_STATE) == CPU_RUNNING || guest_ended)
        return false;
    const u32 waiting = io16(REG_IE) & io16(REG_IF);
    if (!waiting)
        return true;

    guest_slot(SLOT_HALT_STATE) = CPU_RUNNING;
    request_interrupt(waiting);
    return false;
}

} // namespace

void core_reset()
{
    frame_skip_now = false;
    dma_reset();
    timers_reset();

    total_cycles = 0;
    cycles_to_event = DRAW_CYCLES;
    video_countdown = DRAW_CYCLES;

    flush_rom_cache();
    flush_ram_cache();
    flush_bios_cache();
    work_owed = 0;
    guest_held_back = false;
}

u32 system_run_events()
{
    guest_slot(SLOT_PC_CHANGED) = 0;
    do {
        const Pass pass = advance_machine();
        if (pass.frame_ended || sound_dirty)
            hand_off(pass.frame_ended);
    } while (stays_halted() || (is_overloaded() && !guest_ended));
    return cycles_to_event;
}

void frame_skip_decide()
{
    frame_skip_now = frame_skip_counter < host_frame_skip();
    frame_skip_counter = frame_skip_now ? frame_skip_counter + 1 : 1;
}

void timing_state_fields(StateFields& state)
{
    state.field(total_cycles);
    const u32 budget = state.field(cycles_to_event);
    const u32 countdown = state.field(video_countdown);
    state.require(budget > 0 && budget <= countdown && countdown <= DRAW_CYCLES);
    timer_state_fields(state);
}
