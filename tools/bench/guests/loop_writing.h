// A game's frame around a sound mixer that writes its inner loop afresh for every voice, with the voice's
// volume and step in the loop's instructions, as widely used mixers do. Besides the mixing, the frame runs a
// slice of a game's code in external work RAM and the rest of its ARM code in internal work RAM. How a voice
// is mixed is the caller's: the console runs the loop that it writes, and the host computes the same.
#pragma once

#include "tools/bench/guests/sprawl.h"

#include <algorithm>
#include <array>

constexpr u32 VOICES_PER_FRAME = 40;
constexpr u32 MIXED_SAMPLES = 280;
constexpr u32 POSITION_FRACTION_BITS = 12;

struct MixedVoice {
    u32 volume; // 1 to 255
    u32 step;   // a multiple of 16 below 1 << POSITION_FRACTION_BITS
    u32 unroll; // samples in a round of the loop
};

constexpr MixedVoice voice_of(u32 frame, u32 index)
{
    constexpr u32 UNROLLS[] = {8, 10, 14};
    const u32 n = frame * VOICES_PER_FRAME + index;
    return {1 + n * 37 % 255, (16 + n * 53 % 240) << 4, UNROLLS[n % 3]};
}

// No step reads beyond them.
constexpr auto VOICE_SAMPLES = [] {
    std::array<s8, 512> samples{};
    for (u32 i = 0; i < samples.size(); i++)
        samples[i] = s8(i * 7 % 251 - 125);
    return samples;
}();

// The host's way to mix a voice into `sums`.
inline void mix_voice(const MixedVoice& voice, s32* sums)
{
    u32 position = 0;
    for (u32 i = 0; i < MIXED_SAMPLES; i++) {
        sums[i] += VOICE_SAMPLES[position >> POSITION_FRACTION_BITS] * s32(voice.volume);
        position += voice.step;
    }
}

using MixVoice = void (*)(const MixedVoice& voice, s32* sums);

// One frame: mixes all the voices, runs an eighth of the game's 1,000 functions and all 60 of its others. The
// result depends on every frame so far.
struct LoopWritingFrame {
    static constexpr u32 GAME_PIECES = 1000;
    static constexpr u32 GAME_SLICES = 8;
    static constexpr u32 OTHER_PIECES = 60;

    explicit LoopWritingFrame(MixVoice mix = mix_voice) : mix(mix) {}

    u32 step()
    {
        std::ranges::fill(sums, 0);
        for (u32 index = 0; index < VOICES_PER_FRAME; index++)
            mix(voice_of(frame, index), sums);
        for (const s32 sum : sums)
            value = value * 31 + sum;

        const u32 first = frame % GAME_SLICES * GAME_PIECES / GAME_SLICES;
        value =
            sprawl::run(sprawl::Pieces<GAME_PIECES>::THUMB, first, first + GAME_PIECES / GAME_SLICES, value);
        value = sprawl::run(sprawl::Pieces<OTHER_PIECES>::ARM, 0, OTHER_PIECES, value);
        frame++;
        return value;
    }

    MixVoice mix;
    s32 sums[MIXED_SAMPLES];
    u32 frame = 0;
    u32 value = 1;
};
