// Mixes 40 voices a frame with a loop that it writes for each, and runs a game's code around it.
#include "tools/bench/guests/loop_writing.h"

#include "demo/runtime/bios_calls.h"
#include "tools/bench/guests/progress.h"
#include "tools/bench/guests/stage.h"

// The loop as loop_writer.S writes it: the head, `unroll` copies of the sample's code, and the tail.
struct MixLoopWords {
    u32 head[3];
    u32 sample[7];
    u32 tail[3];
    u32 unroll;
};

extern "C" void write_mix_loop(u32* code, const MixLoopWords* words);

namespace {

// The loop's instructions. Each round of it mixes `unroll` samples, with the step and volume built in.
constexpr u32 PUSH_R4_R5_LR = 0xE92D4030;
constexpr u32 MOV_R4_VOLUME = 0xE3A04000;      // plus the volume
constexpr u32 MOV_R3_ROUNDS = 0xE3A03000;      // plus the rounds
constexpr u32 ADD_SAMPLE_ADDRESS = 0xE080C622; // add r12, r0, r2, lsr #12
constexpr u32 LDRSB_SAMPLE = 0xE1DCC0D0;       // ldrsb r12, [r12]
constexpr u32 ADD_R2_STEP = 0xE2822E00;        // plus the step / 16
constexpr u32 MUL_BY_VOLUME = 0xE00C0C94;      // mul r12, r4, r12
constexpr u32 LDR_SUM = 0xE5915000;            // ldr r5, [r1]
constexpr u32 ADD_TO_SUM = 0xE085500C;         // add r5, r5, r12
constexpr u32 STR_SUM_ONWARDS = 0xE4815004;    // str r5, [r1], #4
constexpr u32 SUBS_R3_1 = 0xE2533001;
constexpr u32 BNE = 0x1A000000; // plus the offset
constexpr u32 POP_R4_R5_PC = 0xE8BD8030;

constexpr u32 MAX_UNROLL = 14;
u32 loop_code[std::size(MixLoopWords{}.head) + MAX_UNROLL * std::size(MixLoopWords{}.sample) +
              std::size(MixLoopWords{}.tail)];

using MixLoop = void (*)(const s8* samples, s32* sums, u32 position);

IWRAM_CODE ARM_CODE void write_and_mix(const MixedVoice& voice, s32* sums)
{
    const u32 loop_words = voice.unroll * std::size(MixLoopWords{}.sample);
    const MixLoopWords words = {
        .head = {PUSH_R4_R5_LR, MOV_R4_VOLUME | voice.volume, MOV_R3_ROUNDS | MIXED_SAMPLES / voice.unroll},
        .sample = {ADD_SAMPLE_ADDRESS, LDRSB_SAMPLE, ADD_R2_STEP | voice.step >> 4, MUL_BY_VOLUME, LDR_SUM,
                   ADD_TO_SUM, STR_SUM_ONWARDS},
        .tail = {SUBS_R3_1, BNE | (-(loop_words + 3) & 0xFFFFFF), POP_R4_R5_PC},
        .unroll = voice.unroll,
    };
    write_mix_loop(loop_code, &words);
    reinterpret_cast<MixLoop>(loop_code)(VOICE_SAMPLES.data(), sums, 0);
}

EWRAM_DATA volatile Progress progress;
LoopWritingFrame frame(write_and_mix);

} // namespace

int main()
{
    stage_start({});
    for (;;) {
        progress.count_round(frame.step());
        bios_wait_for_vblank();
    }
}
