// The kestrel's call, "kee-kee-kee": a run of short, shrill notes that each rise and fall.
#include "bios/tables.h"
#include "demo/art/art.h"

namespace {

constexpr double SAMPLE_RATE = double(CYCLES_PER_SECOND) / CYCLES_PER_SAMPLE;
constexpr u32 NOTES = 5;
// A note sounds for 7 frames of every 10, and the zeroed samples after it are the gap.
constexpr u32 NOTE_SAMPLES = 7 * SAMPLES_PER_FRAME;
constexpr u32 NOTE_SPACING = 10 * SAMPLES_PER_FRAME;

constexpr auto SAMPLES = [] {
    std::array<s8, NOTES * NOTE_SPACING> samples{};
    for (u32 note = 0; note < NOTES; note++) {
        const double loudness = 60 - 6.0 * note;
        double phase = 0;
        for (u32 i = 0; i < NOTE_SAMPLES; i++) {
            const double part = double(i) / NOTE_SAMPLES;
            // This is 0 at the ends and 1 halfway, so a note starts and stops without a click.
            const double arch = 4 * part * (1 - part);
            // The first note climbs from 1500 to 1900 halfway, then sinks towards 1340.
            const double hertz = 1500 + 480 * arch - 160 * part - 25.0 * note;
            // Adding up the phase keeps the wave unbroken while the pitch changes.
            phase += RADIANS_PER_TURN * hertz / SAMPLE_RATE;
            const double voice = 0.6 * __builtin_sin(phase) + 0.4 * __builtin_sin(2 * phase);
            samples[note * NOTE_SPACING + i] = s8(loudness * arch * voice);
        }
    }
    return samples;
}();

} // namespace

constexpr std::span<const s8> CRY = SAMPLES;
