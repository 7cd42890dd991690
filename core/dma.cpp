#include "core/dma.h"

#include "core/backup.h"
#include "core/dma_transfer.h"
#include "core/memory.h"
#include "core/overload.h"
#include "cpu/guest_state.h"

#include <algorithm>

DmaChannel dma_channels[DMA_CHANNEL_COUNT];

namespace {

constexpr u32 ADDRESS_MASK = region_start(REGION_COUNT) - 1;
constexpr u32 FIFO_REFILL_WORDS = 4;
constexpr u32 UNITS_PER_LINE = (DRAW_CYCLES + HBLANK_CYCLES) / 2; // a read and a write each

// The one channel that reaches the cartridge, and that has the longer count.
constexpr unsigned CARTRIDGE_CHANNEL = 3;

constexpr u32 max_count(unsigned index)
{
    return index == CARTRIDGE_CHANNEL ? 0x10000 : 0x4000;
}

// A run can start others by writing their control registers. Lest that go on for ever, no channel starts
// inside its own run, and the runs inside one run share an allowance: enough for every channel's longest.
constexpr u32 NESTED_UNIT_ALLOWANCE = max_count(0) + max_count(1) + max_count(2) + max_count(3);
u32 running_channels;
u32 nested_units_left;

// Gathered over a run and those inside it, whose own alerts nobody hears.
bool code_overwritten;
bool interrupt_requested;

bool feeds_fifo(unsigned index, DmaStart timing)
{
    return (index == 1 || index == 2) && timing == DMA_START_SPECIAL;
}

void disable(DmaChannel& dma)
{
    dma.timing = DMA_START_OFF;
    dma.fifo_select = DMA_FIFO_NONE;
}

// An EEPROM's size shows only in the length of its requests. With the larger one's 14 address bits, a read
// takes 17 units and a write 64 more.
void detect_eeprom_size(u32 dest, u32 count)
{
    if (region_of(dest) == REGION_EEPROM && count % 32 == 17)
        backup_state.eeprom_8k = 1;
}

void latch(unsigned index, u32 control)
{
    DmaChannel& dma = dma_channels[index];
    const u32 registers = index * DMA_REG_STRIDE;
    const u32 count = io16(REG_DMA0CNT_L + registers) % max_count(index);

    dma.channel = index;
    dma.source = io32(REG_DMA0SAD + registers) & ADDRESS_MASK;
    dma.dest = io32(REG_DMA0DAD + registers) & ADDRESS_MASK;
    dma.source_step = DmaStep(get_field(control, DMACNT_SOURCE_STEP));
    dma.repeat = get_field(control, DMACNT_REPEAT);
    dma.timing = DmaStart(get_field(control, DMACNT_START));
    dma.irq_enable = get_field(control, DMACNT_IRQ);

    if (feeds_fifo(index, dma.timing)) {
        dma.width32 = 1;
        dma.count = FIFO_REFILL_WORDS;
        dma.dest_step = DMA_STEP_FIXED;
        dma.fifo_select = dma.dest == region_start(REGION_IO) + REG_FIFO_B ? DMA_FIFO_B : DMA_FIFO_A;
    } else {
        dma.width32 = get_field(control, DMACNT_WORDS);
        dma.count = count ? count : max_count(index);
        dma.dest_step = DmaStep(get_field(control, DMACNT_DEST_STEP));
    }
    if (index == CARTRIDGE_CHANNEL)
        detect_eeprom_size(dma.dest, count);
}

s32 stride_of(DmaStep step, s32 unit_size)
{
    switch (step) {
    case DMA_STEP_DEC: return -unit_size;
    case DMA_STEP_FIXED: return 0;
    default: return unit_size;
    }
}

// Moves the first `units` of the transfer and leaves the rest in it.
[[gnu::always_inline]] inline void move_part(DmaChannel& dma, DmaTransfer& rest, u32 units)
{
    DmaTransfer part = rest;
    part.units = units;
    const DmaOutcome outcome = dma_transfer(part);

    rest.source += units * rest.source_stride;
    rest.dest += units * rest.dest_stride;
    rest.units -= units;
    if (outcome == DmaOutcome::NothingMoved)
        return;

    dma.source = rest.source;
    if (dma.dest_step != DMA_STEP_RELOAD)
        dma.dest = rest.dest;
    if (outcome == DmaOutcome::OverwroteCode) {
        guest_slot(SLOT_PC_CHANGED) = 1;
        code_overwritten = true;
    }
}

void move_units(DmaChannel& dma)
{
    if (dma.source_step == DMA_STEP_RELOAD)
        return;

    const u32 unit_size = dma.width32 ? 4 : 2;
    DmaTransfer rest{
        .source = dma.source & ~(unit_size - 1),
        .dest = dma.dest & ~(unit_size - 1),
        .source_stride = stride_of(dma.source_step, unit_size),
        .dest_stride = stride_of(dma.dest_step, unit_size),
        .units = dma.count,
        .words = dma.width32 != 0,
    };

    // A plain upward copy may run on into the next region, which is another kind of memory.
    const u32 room = REGION_SIZE - rest.dest % REGION_SIZE;
    if (rest.source_stride > 0 && rest.dest_stride > 0 && room < rest.units * unit_size)
        move_part(dma, rest, room / unit_size);
    move_part(dma, rest, rest.units);
}

void finish(DmaChannel& dma)
{
    if (!dma.repeat || dma.timing == DMA_START_NOW) {
        disable(dma);
        io16(dma_control_register(dma.channel)) &= ~DMACNT_ENABLE;
    }
    if (dma.irq_enable) {
        request_interrupt(IRQ_DMA0 << dma.channel);
        interrupt_requested = true;
    }
}

bool may_run_nested(const DmaChannel& dma)
{
    if (bit(running_channels, dma.channel) || dma.count > nested_units_left)
        return false;
    nested_units_left -= dma.count;
    return true;
}

// The console too misses the start of a run while one that outlasts its line is still going.
bool is_missed(const DmaChannel& dma)
{
    const bool outlasts_line = dma.timing == DMA_START_HBLANK && dma.count > UNITS_PER_LINE;
    return outlasts_line ? is_overloaded() : is_swamped();
}

bool is_valid(const DmaChannel& dma, unsigned index)
{
    // A disabled channel's other fields are never used: arming it sets them all.
    if (dma.timing == DMA_START_OFF)
        return dma.fifo_select == DMA_FIFO_NONE;

    const bool fifo_is_valid = feeds_fifo(index, dma.timing)
                                   ? dma.fifo_select < DMA_FIFO_NONE && dma.count == FIFO_REFILL_WORDS
                                   : dma.fifo_select == DMA_FIFO_NONE;
    return fifo_is_valid && dma.timing < DMA_START_OFF && dma.channel == index && dma.count >= 1 &&
           dma.count <= max_count(index) && dma.source_step <= DMA_STEP_RELOAD &&
           dma.dest_step <= DMA_STEP_RELOAD;
}

} // namespace

void dma_reset()
{
    std::ranges::for_each(dma_channels, disable);
}

StoreAlert dma_write_control(unsigned index, u32 value)
{
    DmaChannel& dma = dma_channels[index];
    if (!(value & DMACNT_ENABLE))
        disable(dma);
    else if (dma.timing == DMA_START_OFF)
        latch(index, value);
    else
        return ALERT_NONE;

    io16(dma_control_register(index)) = value;
    return dma.timing == DMA_START_NOW ? dma_run_channel(dma) : ALERT_NONE;
}

StoreAlert dma_run_channel(DmaChannel& dma)
{
    const u32 outer_channels = running_channels;
    if (!outer_channels) {
        nested_units_left = NESTED_UNIT_ALLOWANCE;
        code_overwritten = false;
        interrupt_requested = false;
    }
    if (!is_missed(dma) && (!outer_channels || may_run_nested(dma))) {
        work_owed += dma.count;
        running_channels |= 1 << dma.channel;
        move_units(dma);
        running_channels = outer_channels;
    }
    finish(dma);

    if (interrupt_requested)
        return ALERT_IRQ;
    if (is_overloaded())
        return ALERT_HALT;
    return code_overwritten ? ALERT_CODE_WRITTEN : ALERT_NONE;
}

void dma_state_fields(StateFields& state)
{
    for (unsigned index = 0; index < DMA_CHANNEL_COUNT; ++index)
        state.require(is_valid(state.field(dma_channels[index]), index));
}
