// RegisterRamReset: memories and groups of registers go back to how they are at power-on.
#include "bios/abi.h"
#include "bios/console.h"
#include "sound/registers.h"
#include "video/registers.h"

// In copy.S.
extern "C" void fill_blocks(u32 value, u32 address, u32 words);

namespace {

constexpr u32 REG_SIODATA = 0x120;
constexpr u32 REG_JOYCNT = 0x140;
constexpr u32 REG_JOYSTAT = 0x158;

void clear_memory(u32 region, u32 size)
{
    fill_blocks(0, region_start(region), size / 4);
}

void clear_registers(u32 first, u32 end)
{
    for (u32 offset = first; offset < end; offset += 2)
        io16(offset) = 0;
}

void reset_serial_registers()
{
    clear_registers(REG_SIODATA, REG_KEYINPUT);
    clear_registers(REG_JOYCNT, REG_JOYSTAT + 2);
    io16(REG_RCNT) = RCNT_GENERAL_PURPOSE;
}

// The channels' registers take writes only while the sound unit is on.
void reset_sound_registers()
{
    io16(REG_SOUNDCNT_X) = SOUND_MASTER_ENABLE;
    // The processor reaches the wave bank that is not selected for playing, so selecting each in
    // turn clears both.
    for (u32 bank = 0; bank < 2; bank++) {
        io16(REG_SOUND3CNT_L) = make_field(WAVE_BANK, bank);
        clear_registers(REG_WAVE_RAM, REG_WAVE_RAM + WAVE_RAM_SIZE);
    }
    io16(REG_SOUNDCNT_H) = FIFO_A_RESET | FIFO_B_RESET;
    // This range takes in SOUNDCNT_X, and clearing that switches the sound unit off, so the wave
    // memory and the FIFOs must come first.
    clear_registers(REG_SOUND1CNT_L, REG_SOUNDBIAS);
    io16(REG_SOUNDBIAS) = SOUNDBIAS_MIDDLE;
}

void reset_other_registers()
{
    io16(REG_IME) = 0;
    io16(REG_IE) = 0;
    // Starts past DISPCNT, so the forced blank set by register_ram_reset stays.
    clear_registers(REG_DISPSTAT, REG_SOUND1CNT_L);
    clear_registers(REG_DMA0SAD, REG_TM0CNT_L + 4 * TIMER_REG_STRIDE);
    io16(REG_KEYCNT) = 0;
    io16(REG_WAITCNT) = 0;
    // Writing a 1 to a bit of IF acknowledges that interrupt, so writing back what was read drops
    // those that are pending.
    io16(REG_IF) = io16(REG_IF);

    // The clearing above left the matrices at zero, which would spread a single map pixel over the
    // whole background. Ones on the diagonal draw it unscaled.
    io16(REG_BG2PA) = AFFINE_ONE;
    io16(REG_BG2PD) = AFFINE_ONE;
    io16(REG_BG3PA) = AFFINE_ONE;
    io16(REG_BG3PD) = AFFINE_ONE;
}

} // namespace

// The registers go first, so that no interrupt or DMA meets a half-cleared memory.
extern "C" void register_ram_reset(u32 parts)
{
    // Happens whatever `parts` holds, and the screen is still blank on return: the caller must
    // turn it on again.
    io16(REG_DISPCNT) = DISPCNT_FORCED_BLANK;
    if (parts & RESET_OTHER_REGISTERS)
        reset_other_registers();
    if (parts & RESET_SOUND_REGISTERS)
        reset_sound_registers();
    if (parts & RESET_SERIAL_REGISTERS)
        reset_serial_registers();

    if (parts & RESET_EWRAM)
        clear_memory(REGION_EWRAM, EWRAM_SIZE);
    if (parts & RESET_PALETTE)
        clear_memory(REGION_PALETTE, PALETTE_SIZE);
    if (parts & RESET_VRAM)
        clear_memory(REGION_VRAM, VRAM_SIZE);
    if (parts & RESET_OAM)
        clear_memory(REGION_OAM, OAM_SIZE);
    // Stops at BIOS_RAM_START: what lies above it stays as it is.
    if (parts & RESET_IWRAM)
        clear_memory(REGION_IWRAM, BIOS_RAM_START);
}
