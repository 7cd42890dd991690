// A game's frame whose sound routines keep their state in the words beside their code, as hand-written
// drivers do: an ARM mixer holds its voice's position, step and volume between its code and the constant it
// loads PC-relative, and stores them on every call; a Thumb sequencer counts its ticks in a word between its
// code and its literal pool. Around them runs the rest of the game's ARM code in internal work RAM. The
// console runs the routines of state_beside_code.S, the host the same arithmetic in C++.
#pragma once

// The voice's state when the game starts, which the assembly holds too.
#define BESIDE_START_POSITION 0
#define BESIDE_START_STEP 0x5A0
#define BESIDE_START_VOLUME 200

// Samples a call mixes, and the voice's instrument. Below the quiet volume the note is struck again, and the
// step swings by the vibrato from call to call.
#define BESIDE_POSITION_FRACTION_BITS 12
#define BESIDE_CHUNK 32
#define BESIDE_INSTRUMENT_SIZE 256
#define BESIDE_QUIET_VOLUME 16
#define BESIDE_LOUD_VOLUME 255
#define BESIDE_VIBRATO 0x40

#ifndef __ASSEMBLER__

#include "tools/bench/guests/sprawl.h"

#include <algorithm>
#include <array>

constexpr auto BESIDE_INSTRUMENT = [] {
    std::array<s8, BESIDE_INSTRUMENT_SIZE> samples{};
    for (u32 i = 0; i < samples.size(); i++)
        samples[i] = s8(i * 13 % 241 - 120);
    return samples;
}();

// The host's voice: what the ARM mixer does to the words beside its code.
struct HostBesideVoice {
    u32 position = BESIDE_START_POSITION;
    u32 step = BESIDE_START_STEP;
    u32 volume = BESIDE_START_VOLUME;

    // Adds a chunk of the voice to `sums`, and returns the position it reached.
    u32 mix_chunk(s32* sums)
    {
        for (u32 i = 0; i < BESIDE_CHUNK; i++) {
            sums[i] +=
                BESIDE_INSTRUMENT[position >> BESIDE_POSITION_FRACTION_BITS & (BESIDE_INSTRUMENT_SIZE - 1)] *
                s32(volume);
            position += step;
        }
        volume -= volume >> 4;
        if (volume < BESIDE_QUIET_VOLUME)
            volume = BESIDE_LOUD_VOLUME;
        step ^= BESIDE_VIBRATO;
        return position;
    }
};

// The host's sequencer: what the Thumb routine does to the word between its code and its pool.
struct HostBesideSequencer {
    u32 ticks = 0;

    // Moves on by `tempo` and returns the whole beats so far.
    u32 tick(u32 tempo)
    {
        ticks += tempo;
        return ticks >> 8;
    }
};

// One frame: 60 chunks of mixing, 400 ticks of the sequencer and all 60 of the game's other functions. The
// result depends on every frame so far. `Voice` and `Sequencer` are the host's, or the console's routines.
template <class Voice = HostBesideVoice, class Sequencer = HostBesideSequencer>
struct StateBesideCodeFrame {
    static constexpr u32 CHUNKS = 60;
    static constexpr u32 TICKS = 400;
    static constexpr u32 OTHER_PIECES = 60;

    u32 step()
    {
        for (u32 chunk = 0; chunk < CHUNKS; chunk++) {
            std::ranges::fill(sums, 0);
            value = value * 31 + voice.mix_chunk(sums);
            for (const s32 sum : sums)
                value = value * 31 + sum;
        }
        for (u32 tick = 0; tick < TICKS; tick++)
            value += sequencer.tick(1 + (value + tick) % 64);
        value = sprawl::run(sprawl::Pieces<OTHER_PIECES>::ARM, 0, OTHER_PIECES, value);
        return value;
    }

    Voice voice;
    Sequencer sequencer;
    s32 sums[BESIDE_CHUNK];
    u32 value = 1;
};

#endif
