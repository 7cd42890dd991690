/*
 * Plays a looping tune on the console's tone, wave and noise channels, from tables built at
 * compile time. Two clocks advance in music_next_frame: one starts a step of a bar every 14
 * frames, the other gives the age of the latest sound effect. Effects borrow tone 1 from the
 * broken chords, which rest until the effect is 36 frames old. A catch only resets that clock and
 * picks notes for music_next_frame to sound, while a miss sounds at once. music_start must come
 * first, as the channels take no settings while the sound unit is off.
 */
#include "demo/music.h"

#include "bios/tables.h"
#include "demo/runtime/cartridge.h"
#include "sound/registers.h"

#include <algorithm>
#include <string_view>

namespace {

// Keys count semitones from C2, the lowest note that a tone channel reaches.
constexpr u32 OCTAVE = 12;
// Two octaves, and nine semitones from C up to A: 24 + 9 = 33.
constexpr u32 KEY_OF_A4 = 33;

constexpr auto FREQUENCIES = tabulate<u16, 6 * OCTAVE>([](u32 key) {
    // The compiler works this out, as the cartridge itself has no floating point.
    const double hertz = 440 * __builtin_exp2((double(key) - KEY_OF_A4) / OCTAVE);
    return FREQUENCY_LIMIT - TONE_CLOCK / hertz;
});

// A letter, in capitals if it is sharp, and an octave.
constexpr u8 key_of(std::string_view name)
{
    // "F5" is 6 + 3 * 12 = 42. Only two characters are read, so more notes may follow them. The
    // octave must be from 2 to 7, which is as far as FREQUENCIES goes.
    return std::string_view("cCdDefFgGaAb").find(name[0]) + (name[1] - '2') * OCTAVE;
}

constexpr u32 FRAMES_PER_STEP = 14;
constexpr u32 STEPS_PER_BAR = 8;
// Cannot be mistaken for a key, as those end at 71.
constexpr u8 HOLD = 0xFF;

struct Bar {
    // Notes are three characters apart; ".." holds the one before.
    consteval Bar(std::string_view chord_notes, std::string_view tune_notes)
    {
        for (u32 i = 0; i < std::size(chord); i++)
            chord[i] = key_of(chord_notes.substr(3 * i));
        for (u32 i = 0; i < STEPS_PER_BAR; i++)
            tune[i] = tune_notes[3 * i] == '.' ? HOLD : key_of(tune_notes.substr(3 * i));
    }

    // The first note is for the bass, and BROKEN_CHORD picks among the other three.
    u8 chord[4]{};
    u8 tune[STEPS_PER_BAR]{};
};

// clang-format off
constexpr Bar BARS[] = {
    {"d3 a3 d4 F4", "a4 .. .. d5 e5 .. F5 .."},
    {"C3 a3 C4 e4", "a5 .. .. F5 e5 .. .. .."},
    {"b2 F3 b3 d4", "F5 .. .. e5 d5 .. b4 .."},
    {"g2 g3 b3 d4", "d5 .. .. .. .. .. b4 a4"},
    {"d3 a3 d4 F4", "a4 .. .. d5 e5 .. F5 .."},
    {"F2 F3 a3 C4", "a5 .. .. b5 a5 .. F5 .."},
    {"g2 g3 b3 d4", "g5 .. F5 .. d5 .. b4 .."},
    {"a2 a3 C4 e4", "e5 .. .. .. .. .. F5 a5"},
    {"g2 g3 b3 d4", "b5 .. .. a5 b5 .. d6 .."},
    {"a2 a3 C4 e4", "C6 .. .. b5 a5 .. e5 .."},
    {"F2 F3 a3 C4", "a5 .. .. F5 a5 .. C6 .."},
    {"b2 F3 b3 d4", "b5 .. .. .. .. .. a5 F5"},
    {"e3 g3 b3 e4", "g5 .. .. F5 g5 .. b5 .."},
    {"a2 a3 C4 e4", "a5 .. g5 .. F5 .. e5 .."},
    {"d3 a3 d4 F4", "d5 .. .. .. .. .. .. .."},
    {"a2 g3 a3 e4", ".. .. .. .. e4 .. g4 .."},
};
// clang-format on

constexpr u8 BROKEN_CHORD[STEPS_PER_BAR] = {1, 2, 3, 2, 1, 2, 3, 2};
constexpr u8 CHIME_SCALE[] = {key_of("d5"), key_of("e5"), key_of("F5"), key_of("a5"),
                              key_of("b5"), key_of("d6"), key_of("e6"), key_of("F6"),
                              key_of("a6"), key_of("b6"), key_of("d7")};
constexpr u32 FRAMES_PER_CHIME_NOTE = 4;
constexpr u32 CHIME_NOTES = 3;
// The third chime starts at frame 8 and fades in 12 steps of 2/64 second, about 22 frames, so it
// has died away before the chords return.
constexpr u32 EFFECT_FRAMES = 36;

constexpr u16 voice(u32 volume, u32 decay_time, u32 duty)
{
    return make_field(ENVELOPE_VOLUME, volume) | make_field(ENVELOPE_TIME, decay_time) |
           make_field(TONE_DUTY, duty);
}

constexpr u16 TUNE_VOICE = voice(9, 6, DUTY_QUARTER);
constexpr u16 CHORD_VOICE = voice(5, 3, DUTY_HALF);
constexpr u16 CHIME_VOICE = voice(12, 2, DUTY_HALF);
constexpr u16 MISS_VOICE = voice(11, 2, DUTY_EIGHTH);
constexpr u16 BRUSH_VOICE = voice(3, 1, 0);
constexpr u16 MISS_SWEEP = make_field(SWEEP_TIME, 3) | SWEEP_DOWN | make_field(SWEEP_SHIFT, 6);

u32 frame;

// An effect takes tone 1 from the chords for a while.
u32 effect_age = EFFECT_FRAMES;
// Null before the first catch and after a miss, when there are no chimes to play.
const u8* chime_notes;

void play_tone1(u32 key, u16 tone_voice, u16 sweep = SWEEP_OFF)
{
    // Written for every note, so that the falling pitch of a miss does not carry over into the
    // next chord.
    io16(REG_SOUND1CNT_L) = sweep;
    io16(REG_SOUND1CNT_H) = tone_voice;
    io16(REG_SOUND1CNT_X) = CHANNEL_RESTART | FREQUENCIES[key];
}

void play_tune(u32 key)
{
    io16(REG_SOUND2CNT_L) = TUNE_VOICE;
    io16(REG_SOUND2CNT_H) = CHANNEL_RESTART | FREQUENCIES[key];
}

// The wave channel sounds an octave below a tone of the same frequency value.
void play_bass(u32 key)
{
    // This channel has no envelope, so its length ends the note: 216/256 of a second, about 50 of
    // the 56 frames between bass notes.
    io16(REG_SOUND3CNT_H) = make_field(WAVE_VOLUME, WAVE_HALF) | make_field(WAVE_LENGTH, 40);
    io16(REG_SOUND3CNT_X) = CHANNEL_RESTART | CHANNEL_LENGTH_ENABLE | FREQUENCIES[key + OCTAVE];
}

void play_brush()
{
    io16(REG_SOUND4CNT_L) = BRUSH_VOICE;
    io16(REG_SOUND4CNT_H) = CHANNEL_RESTART | make_field(NOISE_SHIFT, 2) | make_field(NOISE_DIVIDER, 2);
}

void play_step(const Bar& bar, u32 step)
{
    // A held note is not restarted and goes on fading.
    if (bar.tune[step] != HOLD)
        play_tune(bar.tune[step]);
    if (effect_age >= EFFECT_FRAMES)
        play_tone1(bar.chord[BROKEN_CHORD[step]], CHORD_VOICE);
    if (step % 4 == 0)
        play_bass(bar.chord[0]);
    if (step % 4 == 2)
        play_brush();
}

// The wave that is written is the one not playing, so both banks are given it.
void load_triangle_wave()
{
    constexpr u32 TRIANGLE[] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    for (u32 bank = 0; bank < 2; bank++) {
        io16(REG_SOUND3CNT_L) = WAVE_ENABLE | make_field(WAVE_BANK, bank);
        for (u32 i = 0; i < std::size(TRIANGLE); i++)
            io32(REG_WAVE_RAM + 4 * i) = TRIANGLE[i];
    }
}

} // namespace

void music_start()
{
    constexpr u32 ALL_CHANNELS = (1 << PSG_CHANNEL_COUNT) - 1;
    io16(REG_SOUNDCNT_X) = SOUND_MASTER_ENABLE;
    // The mask of four channels is 15, and the product places a copy of it in each side's bits.
    io16(REG_SOUNDCNT_L) = PSG_VOLUME_LEFT | PSG_VOLUME_RIGHT | ALL_CHANNELS * (PSG_TO_LEFT | PSG_TO_RIGHT);
    io16(REG_SOUNDCNT_H) = make_field(PSG_RATIO, RATIO_FULL);
    load_triangle_wave();
}

void music_next_frame()
{
    const u32 chime_note = effect_age / FRAMES_PER_CHIME_NOTE;
    // Notes start at ages 0, 4 and 8.
    if (chime_notes && chime_note < CHIME_NOTES && effect_age % FRAMES_PER_CHIME_NOTE == 0)
        play_tone1(chime_notes[chime_note], CHIME_VOICE);
    effect_age++;

    const u32 step = frame / FRAMES_PER_STEP;
    if (frame % FRAMES_PER_STEP == 0)
        play_step(BARS[step / STEPS_PER_BAR % std::size(BARS)], step % STEPS_PER_BAR);
    frame++;
}

void play_catch(u32 chain)
{
    effect_age = 0;
    // A chain of 1 starts at d5. From 9 on, the start stays at a6, the last that has two more
    // notes above it.
    chime_notes = &CHIME_SCALE[std::min<u32>(chain - 1, std::size(CHIME_SCALE) - CHIME_NOTES)];
}

void play_miss()
{
    constexpr u32 MISS_KEY = key_of("a3");
    effect_age = 0;
    // Otherwise the reset age would set off the last catch's chimes over this tone.
    chime_notes = nullptr;
    play_tone1(MISS_KEY, MISS_VOICE, MISS_SWEEP);
}
