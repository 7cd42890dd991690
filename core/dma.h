// The four DMA channels. A run moves all its units at once and takes no emulated time.
#pragma once

#include "core/bus.h"
#include "core/hardware.h"
#include "core/state_fields.h"

constexpr unsigned DMA_CHANNEL_COUNT = 4;

enum DmaFifo : u32 { DMA_FIFO_A, DMA_FIFO_B, DMA_FIFO_NONE };

// What a channel latched from its registers when it was armed. Save states hold these records as they are.
struct DmaChannel {
    u32 channel;
    u32 source;
    u32 dest;
    u32 count;
    u32 repeat;
    DmaFifo fifo_select;
    DmaStep source_step;
    DmaStep dest_step;
    u32 width32;
    DmaStart timing;
    u32 irq_enable;
};

extern DmaChannel dma_channels[DMA_CHANNEL_COUNT];

constexpr u32 dma_control_register(unsigned index)
{
    return REG_DMA0CNT_H + index * DMA_REG_STRIDE;
}

void dma_reset();

StoreAlert dma_write_control(unsigned index, u32 value);

// Runs the channel once, whatever its timing. The run itself throws away any translated code that it
// overwrites, because not every caller can act on an alert.
StoreAlert dma_run_channel(DmaChannel& dma);

inline void dma_run_waiting(DmaStart event)
{
    for (DmaChannel& dma : dma_channels) {
        if (dma.timing == event)
            dma_run_channel(dma);
    }
}

void dma_state_fields(StateFields& state);
