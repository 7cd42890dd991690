#include "sound/psg.h"

#include "core/memory.h"
#include "sound/mixer.h"
#include "sound/noise.h"
#include "sound/sound.h"

#include <algorithm>
#include <array>

PsgChannel psg_channels[PSG_CHANNEL_COUNT];
u32 psg_ratio_index;
u32 master_volume_right;
u32 master_volume_left;
bool wave_dirty;

namespace {

constexpr u32 step_for(double hertz)
{
    return u32(hertz / sound_rate * FIXED_ONE);
}

// `count` evenly spaced volumes from silence to `top`.
template <s32 count>
constexpr std::array<s32, count> volume_ramp(s32 top)
{
    std::array<s32, count> volumes;
    for (s32 i = 0; i < count; ++i)
        volumes[i] = (top * i + (count - 1) / 2) / (count - 1);
    return volumes;
}

constexpr double WAVE_CLOCK = 2097152;
constexpr double NOISE_CLOCK = 524288;
constexpr u32 sound_tick_step = step_for(256);

// With all three at their top, a sample is multiplied by 64 once their product has been shifted down.
constexpr s32 psg_ratio_table[] = {1, 2, 4, 0};
constexpr auto master_volume_table = volume_ramp<8>(4096);
constexpr auto envelope_volume_table = volume_ramp<16>(FULL_VOLUME);
constexpr unsigned GAIN_SHIFT = 22;

constexpr u32 MAX_ENVELOPE_VOLUME = envelope_volume_table.size() - 1;
constexpr s32 NOISE_HIGH = 15;
constexpr s32 WAVE_MIDPOINT = 8;
constexpr u32 WAVE_BANK_DIGITS = 2 * WAVE_RAM_SIZE;

s8 wave_digits[2 * WAVE_BANK_DIGITS];

// A waveform gives the sample at a phase, and says where that phase wraps.
struct TableWaveform {
    const s8* samples;
    u32 count; // a power of two, so the phase may run on until it overflows

    s32 sample(u32 phase) const { return samples[phase >> FIXED_SHIFT & (count - 1)]; }
    u32 wrap(u32 phase) const { return phase; }
};

struct NoiseWaveform {
    const u32* table;
    u32 phase_end;

    s32 sample(u32 phase) const { return noise_bit(table, phase >> FIXED_SHIFT) ? NOISE_HIGH : 0; }
    u32 wrap(u32 phase) const { return phase < phase_end ? phase : phase - phase_end; }
};

TableWaveform tone_waveform(const PsgChannel& channel)
{
    return {channel.pattern, DUTY_STEPS};
}

TableWaveform wave_waveform(const PsgChannel& channel)
{
    if (channel.wave_two_banks)
        return {wave_digits, 2 * WAVE_BANK_DIGITS};
    return {wave_digits + channel.wave_bank * WAVE_BANK_DIGITS, WAVE_BANK_DIGITS};
}

NoiseWaveform noise_waveform(const PsgChannel& channel)
{
    return {channel.noise_short ? noise_table_7 : noise_table_15, noise_phase_end(channel)};
}

void expand_wave_digits(u32 bank)
{
    s8* digit = wave_digits + bank * WAVE_BANK_DIGITS;
    for (u32 i = 0; i < WAVE_RAM_SIZE; ++i) {
        const u8 pair = io8(REG_WAVE_RAM + i);
        *digit++ = s8(bits(pair, 4, 4) - WAVE_MIDPOINT);
        *digit++ = s8(bits(pair, 0, 4) - WAVE_MIDPOINT);
    }
    wave_dirty = false;
}

struct StereoGain {
    s32 left;
    s32 right;
};

StereoGain channel_gain(u32 number)
{
    const PsgChannel& channel = psg_channels[number];
    const s32 volume = number == PSG_WAVE ? channel.wave_volume : envelope_volume_table[channel.env_volume];
    const s32 base = psg_ratio_table[psg_ratio_index] * volume;
    return {channel.routing & ROUTE_LEFT ? base * master_volume_table[master_volume_left] : 0,
            channel.routing & ROUTE_RIGHT ? base * master_volume_table[master_volume_right] : 0};
}

// Loud noise needs more than 32 bits for the product.
s32 amplify(s32 sample, s32 gain)
{
    return s32(s64(sample) * gain >> GAIN_SHIFT);
}

// Counts one tick. A countdown that starts at 0 wraps, and so in effect never ends.
bool period_ends(u32& countdown, u32 period)
{
    if (--countdown != 0)
        return false;
    countdown = period;
    return true;
}

void step_envelope(PsgChannel& channel)
{
    if (channel.env_up && channel.env_volume < MAX_ENVELOPE_VOLUME)
        ++channel.env_volume;
    else if (!channel.env_up && channel.env_volume > 0)
        --channel.env_volume;
}

void step_sweep(PsgChannel& channel)
{
    const u32 delta = channel.frequency >> channel.sweep_shift;
    const u32 frequency = channel.sweep_down ? channel.frequency - delta : channel.frequency + delta;
    if (frequency >= FREQUENCY_LIMIT) {
        channel.active = false;
        return;
    }
    channel.frequency = frequency;
    channel.step = tone_step(frequency);
}

// One tick of the 256 Hz clock. The registers switch on only the units that a channel has.
void run_tick(PsgChannel& channel)
{
    if (channel.length_enabled && --channel.length_count == 0) {
        channel.active = false;
        return;
    }
    if (channel.env_active && period_ends(channel.env_countdown, channel.env_period))
        step_envelope(channel);
    if (channel.sweep_active && period_ends(channel.sweep_countdown, channel.sweep_period))
        step_sweep(channel);
    channel.tick %= FIXED_ONE;
}

// Mixes the frames up to the channel's next tick, but no more than `frames`. Returns their number.
template <class Waveform>
u32 render_until_tick(PsgChannel& channel, Waveform waveform, StereoGain gain, u32 position, u32 frames)
{
    u32 phase = channel.phase;
    u32 tick = channel.tick;
    u32 done = 0;
    do {
        const s32 sample = waveform.sample(phase);
        position = mix_frame(position, amplify(sample, gain.left), amplify(sample, gain.right));
        phase = waveform.wrap(phase + channel.step);
        tick += sound_tick_step;
    } while (++done < frames && tick < FIXED_ONE);
    channel.phase = phase;
    channel.tick = tick;
    return done;
}

// Returns the channel's status bit. A channel that is routed nowhere counts as sounding, but stands still.
template <class Waveform>
u32 render_channel(u32 number, Waveform waveform_of(const PsgChannel&), u32 position, u32 frames)
{
    PsgChannel& channel = psg_channels[number];
    if (!channel.active)
        return 0;

    while (frames > 0 && channel.active && channel.routing != ROUTE_NONE) {
        const u32 done =
            render_until_tick(channel, waveform_of(channel), channel_gain(number), position, frames);
        position = ring_advance(position, done * VALUES_PER_FRAME);
        frames -= done;
        if (channel.tick >= FIXED_ONE)
            run_tick(channel);
    }
    return 1 << number;
}

} // namespace

u32 tone_step(u32 frequency)
{
    return step_for(double(TONE_CLOCK) / (FREQUENCY_LIMIT - frequency) * DUTY_STEPS);
}

u32 wave_step(u32 frequency)
{
    return step_for(WAVE_CLOCK / (FREQUENCY_LIMIT - frequency));
}

// Divider 0 stands for one half.
u32 noise_step(u32 divider, u32 shift)
{
    return step_for(NOISE_CLOCK / (divider ? divider : 0.5) / (2 << shift));
}

u32 noise_phase_end(const PsgChannel& channel)
{
    return (channel.noise_short ? NOISE_SHORT_BITS : NOISE_LONG_BITS) * FIXED_ONE;
}

void psg_reset()
{
    std::ranges::fill(psg_channels, PsgChannel{});
    std::ranges::fill(wave_digits, 0);
    psg_ratio_index = 0;
    master_volume_right = 0;
    master_volume_left = 0;
}

u32 psg_render(u32 position, u32 frames)
{
    const PsgChannel& wave = psg_channels[PSG_WAVE];
    if (wave_dirty)
        expand_wave_digits(wave.wave_bank);

    u32 status = render_channel(PSG_TONE1, tone_waveform, position, frames);
    status |= render_channel(PSG_TONE2, tone_waveform, position, frames);
    if (wave.wave_enabled)
        status |= render_channel(PSG_WAVE, wave_waveform, position, frames);
    status |= render_channel(PSG_NOISE, noise_waveform, position, frames);
    return status;
}
