// A cartridge for testing the front end. It shows what it is given, keeps a score, and hums.
//
// The upper half of the screen is ten stripes, one for each button in the order of KEYINPUT, lit while it is
// down. The lower half has the colour of the score: the number of presses of A, which is kept in SRAM.
// L and R together make a bad jump.
#include "tests/carts/button_probe.h"

#include "demo/runtime/bios_calls.h"
#include "demo/runtime/cartridge.h"
#include "demo/runtime/interrupts.h"
#include "sound/registers.h"
#include "video/registers.h"

namespace {

constexpr u32 PALETTE_MODE = 4;
constexpr u32 SCORE_ENTRY = PROBE_BUTTONS + 1;
constexpr u8 ERASED = 0xFF;

volatile u16& palette(u32 entry)
{
    return memory_at<volatile u16>(REGION_PALETTE)[entry];
}

void draw_panels()
{
    auto* pair = memory_at<volatile u16>(REGION_VRAM);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; x += 2)
            *pair++ = 0x0101 * (y < SCREEN_HEIGHT / 2 ? 1 + x / PROBE_STRIPE_WIDTH : SCORE_ENTRY);
    }
}

void start_tone()
{
    io16(REG_SOUNDCNT_X) = SOUND_MASTER_ENABLE;
    io16(REG_SOUNDCNT_L) = PSG_VOLUME_LEFT | PSG_VOLUME_RIGHT | (PSG_TO_LEFT | PSG_TO_RIGHT) << PSG_TONE2;
    io16(REG_SOUNDCNT_H) = RATIO_FULL;
    io16(REG_SOUND2CNT_L) = ENVELOPE_VOLUME | make_field(TONE_DUTY, DUTY_HALF);
    io16(REG_SOUND2CNT_H) = CHANNEL_RESTART | (FREQUENCY_LIMIT - TONE_CLOCK / PROBE_TONE_HZ);
}

} // namespace

int main()
{
    u32 score = sram(0) == ERASED ? 0 : sram(0);
    draw_panels();
    start_tone();
    interrupts_start(IRQ_VBLANK);

    for (u32 keys = 0;;) {
        bios_wait_for_vblank();
        const u32 pressed = keys_down() & ~keys;
        keys = keys_down();
        if (pressed & KEY_A)
            sram(0) = ++score;
        if ((keys & KEY_L) && (keys & KEY_R))
            memory_at<void()>(REGION_IO)();

        for (u32 button = 0; button < PROBE_BUTTONS; ++button)
            palette(1 + button) = bit(keys, button) ? PROBE_LIT : PROBE_UNLIT;
        palette(SCORE_ENTRY) = PROBE_SCORE_BASE + score % PROBE_SCORE_LIMIT;
        io16(REG_DISPCNT) = PALETTE_MODE | DISPCNT_BG2;
    }
}
