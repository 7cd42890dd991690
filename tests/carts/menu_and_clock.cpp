// A game's title menu, as games write one. It beeps before the player has switched the sound on, and keeps
// its clock on three cascaded timers, the middle one with prescaler bits that count for nothing. Once the
// sound is on it plays a short note, lets it run out, and replays it through the control register alone.
#include "tests/carts/menu_and_clock.h"

#include "demo/runtime/cartridge.h"
#include "sound/registers.h"
#include "video/registers.h"

namespace {

constexpr u32 NOTE = FREQUENCY_LIMIT - TONE_CLOCK / MENU_NOTE_HZ;
constexpr u32 LOUD_SQUARE = ENVELOPE_VOLUME | make_field(TONE_DUTY, DUTY_HALF);
constexpr u32 FULL_LENGTH = 64;

void wait_frames(u32 frames)
{
    for (u32 frame = 0; frame < frames; ++frame) {
        while (io16(REG_DISPSTAT) & DISPSTAT_VBLANK) {
        }
        while (!(io16(REG_DISPSTAT) & DISPSTAT_VBLANK)) {
        }
    }
}

void timer(u32 index, u32 reload, u32 control)
{
    io16(REG_TM0CNT_L + index * TIMER_REG_STRIDE) = reload;
    io16(REG_TM0CNT_H + index * TIMER_REG_STRIDE) = control | TMCNT_ENABLE;
}

// Timer 0 overflows every 65,536 cycles, timer 1 every fourth time, and timer 2 counts those.
void start_clock()
{
    timer(2, 0, TMCNT_COUNT_UP);
    timer(1, 0x10000 - 4, TMCNT_COUNT_UP | make_field(TMCNT_PRESCALE, 1));
    timer(0, 0, 0);
}

void show_clock()
{
    volatile u16* const row = memory_at<volatile u16>(REGION_VRAM, 0);
    const u32 count = io16(REG_TM0CNT_L + 2 * TIMER_REG_STRIDE);
    for (u32 x = 0; x < count && x < SCREEN_WIDTH; ++x)
        row[x] = MENU_CLOCK_LIT;
}

void play_note()
{
    io16(REG_SOUND1CNT_X) = CHANNEL_RESTART | CHANNEL_LENGTH_ENABLE | NOTE;
}

} // namespace

int main()
{
    io16(REG_DISPCNT) = FIRST_BITMAP_MODE | DISPCNT_BG2;

    // The menu's beep, which the console drops: its sound is still off.
    io16(REG_SOUNDCNT_L) = PSG_VOLUME_LEFT | PSG_TO_LEFT << PSG_TONE2;
    io16(REG_SOUND2CNT_L) = LOUD_SQUARE | make_field(TONE_LENGTH, FULL_LENGTH - 2 * MENU_NOTE_TICKS);
    io16(REG_SOUND2CNT_H) = CHANNEL_RESTART | CHANNEL_LENGTH_ENABLE | NOTE;

    wait_frames(1);
    start_clock();
    wait_frames(MENU_FRAMES);
    show_clock();

    // The player switches the sound on.
    io16(REG_SOUNDCNT_X) = SOUND_MASTER_ENABLE;
    io16(REG_SOUNDCNT_L) = PSG_VOLUME_LEFT | (PSG_TO_LEFT << PSG_TONE1) | (PSG_TO_LEFT << PSG_TONE2);
    io16(REG_SOUNDCNT_H) = RATIO_FULL;
    io16(REG_SOUND1CNT_L) = SWEEP_OFF;
    wait_frames(NOTE_GAP_FRAMES);

    io16(REG_SOUND1CNT_H) = LOUD_SQUARE | make_field(TONE_LENGTH, FULL_LENGTH - MENU_NOTE_TICKS);
    play_note();
    wait_frames(NOTE_GAP_FRAMES);
    play_note();

    for (;;)
        wait_frames(1);
}
