// Shows three coloured corners, plays 1024 Hz on the left, and in every frame appends the low byte of the
// keys to its backup memory. The L button makes it jump to where no code can be.
#include "demo/runtime/cartridge.h"
#include "sound/registers.h"
#include "video/registers.h"

namespace {

void wait_for_vblank()
{
    while (io16(REG_DISPSTAT) & DISPSTAT_VBLANK) {
    }
    while (!(io16(REG_DISPSTAT) & DISPSTAT_VBLANK)) {
    }
}

} // namespace

int main()
{
    volatile u16* const screen = memory_at<volatile u16>(REGION_VRAM, 0);
    screen[0] = 0x001F;
    screen[SCREEN_WIDTH - 1] = 0x03E0;
    screen[SCREEN_WIDTH * (SCREEN_HEIGHT - 1)] = 0x7C00;
    io16(REG_DISPCNT) = FIRST_BITMAP_MODE | DISPCNT_BG2;

    io16(REG_SOUNDCNT_X) = SOUND_MASTER_ENABLE;
    io16(REG_SOUNDCNT_L) = PSG_VOLUME_LEFT | PSG_TO_LEFT << PSG_TONE2;
    io16(REG_SOUND2CNT_L) = ENVELOPE_VOLUME | make_field(TONE_DUTY, DUTY_HALF);
    io16(REG_SOUND2CNT_H) = CHANNEL_RESTART | (FREQUENCY_LIMIT - TONE_CLOCK / 1024);

    for (u32 frame = 0;; ++frame) {
        wait_for_vblank();
        sram(frame) = u8(keys_down());
        if (keys_down() & KEY_L)
            reinterpret_cast<void (*)()>(region_start(REGION_IO))();
    }
}
