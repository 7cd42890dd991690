// The loops are ARM code in internal work RAM, as a game's are. On the host that is just another section.
#include "tools/bench/guests/mixer.h"

#include "demo/runtime/cartridge.h"
#include "tools/bench/guests/random.h"

#include <algorithm>
#include <array>

namespace {

constexpr u32 FRACTION_BITS = 12;
constexpr u32 VOLUME_BITS = 8;
// Out of 1 << VOLUME_BITS, so a voice has a quarter of full volume in total.
constexpr s32 VOICE_VOLUME = 64; // shared between the two sides
constexpr s32 ECHO_VOLUME = 64;

// A sawtooth with some noise on it.
constexpr auto INSTRUMENT = [] {
    Random random;
    std::array<s8, 4 * KB> samples{};
    // The values run from -110 to 0 + 189 + 31 - 110 = 110, which fits s8.
    for (u32 i = 0; i < samples.size(); i++)
        samples[i] = i % 64 * 3 + random.below(32) - 110;
    return samples;
}();

// Eight words, which the compiler moves with block transfers.
struct [[gnu::may_alias]] Chunk {
    u32 words[8];
};
// copy_frame moves whole chunks only, here 608 / 32 = 19, and would miss a remainder.
static_assert(sizeof(SoundFrame) % sizeof(Chunk) == 0);

IWRAM_CODE ARM_CODE void copy_frame(const SoundFrame& source, SoundFrame& dest)
{
    for (u32 i = 0; i < sizeof source / sizeof(Chunk); i++)
        reinterpret_cast<Chunk*>(&dest)[i] = reinterpret_cast<const Chunk*>(&source)[i];
}

// Assigns the sums instead of adding to them, which also clears the last frame's, so it has to run
// before add_voice. The sides are crossed: the echo of the right is heard on the left.
IWRAM_CODE ARM_CODE void start_with_echo(Mixer::Sum* sums, const SoundFrame& echo)
{
    for (u32 i = 0; i < SAMPLES_PER_FRAME; i++)
        sums[i] = {echo.right[i] * ECHO_VOLUME, echo.left[i] * ECHO_VOLUME};
}

IWRAM_CODE ARM_CODE u32 add_voice(Mixer::Sum* sums, Mixer::Voice voice)
{
    for (u32 i = 0; i < SAMPLES_PER_FRAME; i++) {
        // The instrument repeats after 4096 samples. The position's 20 whole bits are a multiple
        // of that period, so its overflow causes no jump.
        const s32 sample = INSTRUMENT[(voice.position >> FRACTION_BITS) % INSTRUMENT.size()];
        sums[i].left += sample * voice.left_volume;
        sums[i].right += sample * voice.right_volume;
        voice.position += voice.step;
    }
    return voice.position;
}

IWRAM_CODE ARM_CODE u32 clip(const Mixer::Sum* sums, SoundFrame& out, u32 checksum)
{
    for (u32 i = 0; i < SAMPLES_PER_FRAME; i++) {
        // Clamping is needed: eight voices at 110 * 64 and an echo at 127 * 64 make 64448, which
        // is 251 after the shift.
        const s32 left = std::clamp(sums[i].left >> VOLUME_BITS, -128, 127);
        const s32 right = std::clamp(sums[i].right >> VOLUME_BITS, -128, 127);
        out.left[i] = left;
        out.right[i] = right;
        checksum = checksum * 31 + left + right * 256;
    }
    return checksum;
}

} // namespace

Mixer::Mixer()
{
    Random random;
    for (Voice& voice : voices) {
        voice.position = 0;
        // From half a sample to just under 2.5 samples per output sample: 2048 to 10239 in fixed
        // point.
        voice.step = (1 << FRACTION_BITS) / 2 + random.below(2 << FRACTION_BITS);
        voice.left_volume = random.below(VOICE_VOLUME);
        voice.right_volume = VOICE_VOLUME - voice.left_volume;
    }
}

u32 Mixer::step()
{
    // The oldest frame, mixed eight steps ago, is read before the copying below overwrites it.
    start_with_echo(sums, echo[ECHO_FRAMES - 1]);
    for (Voice& voice : voices)
        voice.position = add_voice(sums, voice);
    // Goes from the oldest to the newest; the other way round, echo[0] would be copied into each
    // place. Afterwards echo[0] is free for the new frame.
    for (u32 age = ECHO_FRAMES - 1; age > 0; age--)
        copy_frame(echo[age - 1], echo[age]);
    return checksum = clip(sums, echo[0], checksum);
}
