// The console in numbers: its clock, screen, memories, I/O registers, interrupt sources and buttons.
// Names only, so guest code includes it too. The fields of a register live with the unit that decodes them.
#pragma once

#include "core/types.h"

constexpr u32 CYCLES_PER_SECOND = 1 << 24;

constexpr int SCREEN_WIDTH = 240;
constexpr int SCREEN_HEIGHT = 160;

constexpr u32 DRAW_CYCLES = 960;
constexpr u32 HBLANK_CYCLES = 272;
constexpr u32 LINES_PER_FRAME = 228;
constexpr u32 CYCLES_PER_FRAME = (DRAW_CYCLES + HBLANK_CYCLES) * LINES_PER_FRAME;

// Address bits 24-31.
enum Region : u32 {
    REGION_BIOS = 0x0,
    REGION_EWRAM = 0x2,
    REGION_IWRAM = 0x3,
    REGION_IO = 0x4,
    REGION_PALETTE = 0x5,
    REGION_VRAM = 0x6,
    REGION_OAM = 0x7,
    REGION_ROM = 0x8,    // to REGION_EEPROM: three views of the same 32 MB
    REGION_EEPROM = 0xD, // shared with the upper half of the third view
    REGION_BACKUP = 0xE,
    REGION_BACKUP_MIRROR = 0xF,
    REGION_COUNT = 0x10,
};

constexpr u32 REGION_SHIFT = 24;
constexpr u32 REGION_SIZE = 1 << REGION_SHIFT;

constexpr u32 region_of(u32 address)
{
    return address >> REGION_SHIFT;
}

constexpr u32 region_start(u32 region)
{
    return region << REGION_SHIFT;
}

constexpr u32 BIOS_SIZE = 16 * KB;
constexpr u32 EWRAM_SIZE = 256 * KB;
constexpr u32 IWRAM_SIZE = 32 * KB;
constexpr u32 IO_SIZE = 1 * KB;
constexpr u32 PALETTE_SIZE = 1 * KB;
constexpr u32 VRAM_SIZE = 96 * KB;
constexpr u32 OAM_SIZE = 1 * KB;
constexpr u32 PALETTE_COLOURS = PALETTE_SIZE / 2;

// Register offsets in the I/O region.
constexpr u32 REG_DISPCNT = 0x000;
constexpr u32 REG_DISPSTAT = 0x004;
constexpr u32 REG_VCOUNT = 0x006;
constexpr u32 REG_BG0CNT = 0x008;
constexpr u32 REG_BG1CNT = 0x00A;
constexpr u32 REG_BG2CNT = 0x00C;
constexpr u32 REG_BG3CNT = 0x00E;
constexpr u32 REG_BG0HOFS = 0x010; // the other backgrounds' pairs follow, 4 bytes apart
constexpr u32 REG_BG0VOFS = 0x012;
constexpr u32 REG_BG2PA = 0x020;
constexpr u32 REG_BG2PB = 0x022;
constexpr u32 REG_BG2PC = 0x024;
constexpr u32 REG_BG2PD = 0x026;
constexpr u32 REG_BG2X = 0x028;
constexpr u32 REG_BG2Y = 0x02C;
constexpr u32 REG_BG3PA = 0x030;
constexpr u32 REG_BG3PB = 0x032;
constexpr u32 REG_BG3PC = 0x034;
constexpr u32 REG_BG3PD = 0x036;
constexpr u32 REG_BG3X = 0x038;
constexpr u32 REG_BG3Y = 0x03C;
constexpr u32 REG_WIN0H = 0x040;
constexpr u32 REG_WIN1H = 0x042;
constexpr u32 REG_WIN0V = 0x044;
constexpr u32 REG_WIN1V = 0x046;
constexpr u32 REG_WININ = 0x048;
constexpr u32 REG_WINOUT = 0x04A;
constexpr u32 REG_BLDCNT = 0x050;
constexpr u32 REG_BLDALPHA = 0x052;
constexpr u32 REG_BLDY = 0x054;

constexpr u32 REG_SOUND1CNT_L = 0x060;
constexpr u32 REG_SOUND1CNT_H = 0x062;
constexpr u32 REG_SOUND1CNT_X = 0x064;
constexpr u32 REG_SOUND2CNT_L = 0x068;
constexpr u32 REG_SOUND2CNT_H = 0x06C;
constexpr u32 REG_SOUND3CNT_L = 0x070;
constexpr u32 REG_SOUND3CNT_H = 0x072;
constexpr u32 REG_SOUND3CNT_X = 0x074;
constexpr u32 REG_SOUND4CNT_L = 0x078;
constexpr u32 REG_SOUND4CNT_H = 0x07C;
constexpr u32 REG_SOUNDCNT_L = 0x080;
constexpr u32 REG_SOUNDCNT_H = 0x082;
constexpr u32 REG_SOUNDCNT_X = 0x084;
constexpr u32 REG_SOUNDBIAS = 0x088;
constexpr u32 REG_WAVE_RAM = 0x090;
constexpr u32 REG_FIFO_A = 0x0A0;
constexpr u32 REG_FIFO_B = 0x0A4;

constexpr u32 REG_DMA0SAD = 0x0B0;
constexpr u32 REG_DMA0DAD = 0x0B4;
constexpr u32 REG_DMA0CNT_L = 0x0B8;
constexpr u32 REG_DMA0CNT_H = 0x0BA;
constexpr u32 DMA_REG_STRIDE = 12;

constexpr u32 REG_TM0CNT_L = 0x100;
constexpr u32 REG_TM0CNT_H = 0x102;
constexpr u32 TIMER_REG_STRIDE = 4;

constexpr u32 REG_KEYINPUT = 0x130;
constexpr u32 REG_KEYCNT = 0x132;
constexpr u32 REG_RCNT = 0x134;
constexpr u32 REG_IE = 0x200;
constexpr u32 REG_IF = 0x202;
constexpr u32 REG_WAITCNT = 0x204;
constexpr u32 REG_IME = 0x208;
constexpr u32 REG_POSTFLG = 0x300;
constexpr u32 REG_HALTCNT = 0x301;

constexpr u32 DISPCNT_MODE = 0x0007;
constexpr u32 DISPCNT_FORCED_BLANK = 0x0080;

constexpr u32 DISPSTAT_VBLANK = 0x01;
constexpr u32 DISPSTAT_HBLANK = 0x02;
constexpr u32 DISPSTAT_VCOUNT_MATCH = 0x04;
constexpr u32 DISPSTAT_VBLANK_IRQ = 0x08;
constexpr u32 DISPSTAT_HBLANK_IRQ = 0x10;
constexpr u32 DISPSTAT_VCOUNT_IRQ = 0x20;
constexpr u32 DISPSTAT_VCOUNT_SETTING = 0xFF00;

// DMAnCNT_H. Without a step or a start, a channel runs at once with both addresses rising.
constexpr u32 DMACNT_DEST_STEP = 0x0060;
constexpr u32 DMACNT_DEST_FIXED = 0x0040;
constexpr u32 DMACNT_DEST_RELOAD = 0x0060;
constexpr u32 DMACNT_SOURCE_STEP = 0x0180;
constexpr u32 DMACNT_SOURCE_FIXED = 0x0100;
constexpr u32 DMACNT_REPEAT = 0x0200;
constexpr u32 DMACNT_WORDS = 0x0400;
constexpr u32 DMACNT_START = 0x3000;
constexpr u32 DMACNT_AT_VBLANK = 0x1000;
constexpr u32 DMACNT_AT_HBLANK = 0x2000;
constexpr u32 DMACNT_FOR_FIFO = 0x3000;
constexpr u32 DMACNT_IRQ = 0x4000;
constexpr u32 DMACNT_ENABLE = 0x8000;

enum DmaStep : u32 { DMA_STEP_INC, DMA_STEP_DEC, DMA_STEP_FIXED, DMA_STEP_RELOAD };

// DMA_START_OFF is not a value of the field: it stands for a disabled channel.
enum DmaStart : u32 { DMA_START_NOW, DMA_START_VBLANK, DMA_START_HBLANK, DMA_START_SPECIAL, DMA_START_OFF };

// TMnCNT_H.
constexpr u32 TMCNT_PRESCALE = 0x0003; // 1, 64, 256 or 1024 cycles a tick
constexpr u32 TMCNT_COUNT_UP = 0x0004;
constexpr u32 TMCNT_IRQ = 0x0040;
constexpr u32 TMCNT_ENABLE = 0x0080;

constexpr u32 RCNT_GENERAL_PURPOSE = 0x8000;

// The bits of IE and IF.
constexpr u32 IRQ_VBLANK = 0x0001;
constexpr u32 IRQ_HBLANK = 0x0002;
constexpr u32 IRQ_VCOUNT = 0x0004;
constexpr u32 IRQ_TIMER0 = 0x0008; // timer n: shifted left by n
constexpr u32 IRQ_DMA0 = 0x0100;   // channel n: shifted left by n
constexpr u32 IRQ_KEYPAD = 0x1000;

// The buttons, in the order of KEYINPUT and KEYCNT.
constexpr u32 KEY_A = 0x001;
constexpr u32 KEY_B = 0x002;
constexpr u32 KEY_SELECT = 0x004;
constexpr u32 KEY_START = 0x008;
constexpr u32 KEY_RIGHT = 0x010;
constexpr u32 KEY_LEFT = 0x020;
constexpr u32 KEY_UP = 0x040;
constexpr u32 KEY_DOWN = 0x080;
constexpr u32 KEY_R = 0x100;
constexpr u32 KEY_L = 0x200;
constexpr u32 KEY_ALL = 0x3FF;

constexpr u32 KEYCNT_IRQ = 0x4000;
constexpr u32 KEYCNT_ALL_SELECTED = 0x8000; // rather than any of them
