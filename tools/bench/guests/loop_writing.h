// A game's frame around a sound mixer that writes its inner loop afresh for every voice, with the voice's
// volume and step in the loop's instructions, as widely used mixers do. The loop's shape, its unrolling and
// its registers, drifts: three shapes take turns, and one gives way to a new one every few frames, 60 in all.
// Besides the mixing, the frame runs a slice of a game's code in external work RAM and the rest of its ARM
// code in internal work RAM. How the voices are mixed is the caller's: the console runs the loops that it
// writes, and the host computes the same.
#pragma once

// The most samples in a round of the loop, and the bytes of a voice's MixLoopWords.
#define MIX_LOOP_MAX_UNROLL 23
#define MIX_LOOP_WORDS_SIZE (13 * 4)

#ifndef __ASSEMBLER__

#include "tools/bench/guests/sprawl.h"

#include <algorithm>
#include <array>

constexpr u32 VOICES_PER_FRAME = 40;
constexpr u32 MIXED_SAMPLES = 280;
constexpr u32 POSITION_FRACTION_BITS = 12;

constexpr u32 LOOP_SHAPES = 60;
constexpr u32 SHAPES_AT_ONCE = 3;
constexpr u32 FRAMES_PER_DRIFT = 5;
constexpr u32 MIN_UNROLL = 4;
constexpr u32 UNROLLS = MIX_LOOP_MAX_UNROLL - MIN_UNROLL + 1;
static_assert(LOOP_SHAPES % UNROLLS == 0);

struct MixedVoice {
    u32 volume; // 1 to 255
    u32 step;   // a multiple of 16 below 1 << POSITION_FRACTION_BITS
    u32 shape;  // below LOOP_SHAPES

    // Samples in a round of the loop, and the samples of all its rounds.
    constexpr u32 unroll() const { return MIN_UNROLL + shape % UNROLLS; }
    constexpr u32 samples() const { return MIXED_SAMPLES / unroll() * unroll(); }
};

constexpr MixedVoice voice_of(u32 frame, u32 index)
{
    const u32 n = frame * VOICES_PER_FRAME + index;
    const u32 first_shape = frame / FRAMES_PER_DRIFT % (LOOP_SHAPES - SHAPES_AT_ONCE + 1);
    return {1 + n * 37 % 255, (16 + n * 53 % 240) << 4, first_shape + index % SHAPES_AT_ONCE};
}

// No step reads beyond them.
constexpr auto VOICE_SAMPLES = [] {
    std::array<s8, 512> samples{};
    for (u32 i = 0; i < samples.size(); i++)
        samples[i] = s8(i * 7 % 251 - 125);
    return samples;
}();

// The host's way to mix a frame's voices into `sums`.
inline void mix_voices_on_host(u32 frame, s32* sums)
{
    for (u32 index = 0; index < VOICES_PER_FRAME; index++) {
        const MixedVoice voice = voice_of(frame, index);
        u32 position = 0;
        for (u32 i = 0; i < voice.samples(); i++) {
            sums[i] += VOICE_SAMPLES[position >> POSITION_FRACTION_BITS] * s32(voice.volume);
            position += voice.step;
        }
    }
}

using MixVoices = void (*)(u32 frame, s32* sums);

// One frame: mixes all the voices, runs an eighth of the game's 1,000 functions and all 60 of its others. The
// result depends on every frame so far.
struct LoopWritingFrame {
    static constexpr u32 GAME_PIECES = 1000;
    static constexpr u32 GAME_SLICES = 8;
    static constexpr u32 OTHER_PIECES = 60;

    explicit LoopWritingFrame(MixVoices mix = mix_voices_on_host) : mix(mix) {}

    u32 step()
    {
        std::ranges::fill(sums, 0);
        mix(frame, sums);
        for (const s32 sum : sums)
            value = value * 31 + sum;

        const u32 first = frame % GAME_SLICES * GAME_PIECES / GAME_SLICES;
        value =
            sprawl::run(sprawl::Pieces<GAME_PIECES>::THUMB, first, first + GAME_PIECES / GAME_SLICES, value);
        value = sprawl::run(sprawl::Pieces<OTHER_PIECES>::ARM, 0, OTHER_PIECES, value);
        frame++;
        return value;
    }

    MixVoices mix;
    s32 sums[MIXED_SAMPLES];
    u32 frame = 0;
    u32 value = 1;
};

#endif
