// Mixes 40 voices a frame with a loop that it writes for each, and runs a game's code around it.
#include "tools/bench/guests/loop_writing.h"

#include "tools/bench/guests/stage.h"

// A voice's loop as loop_writer.S writes it: the head, `unroll` copies of the sample's code, and the tail.
struct MixLoopWords {
    u32 head[2];
    u32 sample[7];
    u32 tail[3];
    u32 unroll;
};
static_assert(sizeof(MixLoopWords) == MIX_LOOP_WORDS_SIZE);

// Writes the loop of each voice in turn at mix_loop, and runs it from the fixed tail before it. Each loop
// branches back to mix_next_voice.
extern "C" void mix_voices(const MixLoopWords* voices, u32 count, const s8* samples, s32* sums);
extern "C" const u32 mix_next_voice[];
extern "C" const u32 mix_loop[];

namespace {

// The loop's instructions. Each round of it mixes `unroll` samples, with the step and volume built in; the
// sample is worked on in a scratch register, which is part of the shape.
constexpr u32 MOV_R4_VOLUME = 0xE3A04000;      // plus the volume
constexpr u32 MOV_R3_ROUNDS = 0xE3A03000;      // plus the rounds
constexpr u32 ADD_SAMPLE_ADDRESS = 0xE0800622; // add rS, r0, r2, lsr #12
constexpr u32 LDRSB_SAMPLE = 0xE1D000D0;       // ldrsb rS, [rS]
constexpr u32 ADD_R2_STEP = 0xE2822E00;        // plus the step / 16
constexpr u32 MUL_BY_VOLUME = 0xE0000094;      // mul rS, r4, rS
constexpr u32 LDR_SUM = 0xE5915000;            // ldr r5, [r1]
constexpr u32 ADD_TO_SUM = 0xE0855000;         // add r5, r5, rS
constexpr u32 STR_SUM_ONWARDS = 0xE4815004;    // str r5, [r1], #4
constexpr u32 SUBS_R3_1 = 0xE2533001;
constexpr u32 BNE = 0x1A000000; // plus the offset
constexpr u32 B = 0xEA000000;   // plus the offset
constexpr u32 SCRATCH_REGISTERS[] = {12, 6, 7};
static_assert(std::size(SCRATCH_REGISTERS) * UNROLLS == LOOP_SHAPES);

constexpr u32 ARM_PC_AHEAD = 8;

// The offset field of a branch at `from` to `to`.
u32 branch_offset(const u32* from, const u32* to)
{
    return ((address_of(to) - address_of(from) - ARM_PC_AHEAD) / 4) & 0xFFFFFF;
}

MixLoopWords loop_words(const MixedVoice& voice)
{
    const u32 unroll = voice.unroll();
    const u32 s = SCRATCH_REGISTERS[voice.shape / UNROLLS];
    const u32 sample_words = unroll * std::size(MixLoopWords{}.sample);
    const u32* const branch_back = mix_loop + std::size(MixLoopWords{}.head) + sample_words + 2;
    return {
        .head = {MOV_R4_VOLUME | voice.volume, MOV_R3_ROUNDS | MIXED_SAMPLES / unroll},
        .sample = {ADD_SAMPLE_ADDRESS | s << 12, LDRSB_SAMPLE | s << 16 | s << 12,
                   ADD_R2_STEP | voice.step >> 4, MUL_BY_VOLUME | s << 16 | s << 8, LDR_SUM, ADD_TO_SUM | s,
                   STR_SUM_ONWARDS},
        .tail = {SUBS_R3_1, BNE | (-(sample_words + 3) & 0xFFFFFF),
                 B | branch_offset(branch_back, mix_next_voice)},
        .unroll = unroll,
    };
}

MixLoopWords voice_words[VOICES_PER_FRAME];

IWRAM_CODE ARM_CODE void write_and_mix(u32 frame, s32* sums)
{
    for (u32 index = 0; index < VOICES_PER_FRAME; index++)
        voice_words[index] = loop_words(voice_of(frame, index));
    mix_voices(voice_words, VOICES_PER_FRAME, VOICE_SAMPLES.data(), sums);
}

EWRAM_DATA volatile Progress progress;
LoopWritingFrame frame(write_and_mix);

} // namespace

int main()
{
    stage_start({});
    repeat_each_frame(frame, progress);
}
