#include "sound/register_writes.h"

#include "core/memory.h"
#include "core/timers.h"
#include "sound/fifo.h"
#include "sound/mixer.h"
#include "sound/psg.h"
#include "sound/registers.h"
#include "sound/sound.h"

namespace {

// In ticks of the channels' 256 Hz clock.
constexpr u32 SWEEP_TIME_UNIT = 2;
constexpr u32 ENVELOPE_TIME_UNIT = 4;
constexpr u32 MAX_TONE_LENGTH = 64;
constexpr u32 MAX_WAVE_LENGTH = 256;

// A restart does not rewind a tone's pattern; it only holds it back by a twelfth of a step.
constexpr u32 TONE_RESTART_DELAY = FIXED_ONE / 12;

constexpr s32 wave_volume_table[] = {0, FULL_VOLUME, FULL_VOLUME / 2, FULL_VOLUME / 4};

// Where SOUNDCNT_H keeps each FIFO's settings.
struct FifoControl {
    u32 full_volume;
    u32 routing;
    u32 timer;
    u32 reset;
};

constexpr FifoControl FIFO_CONTROLS[FIFO_COUNT] = {
    {FIFO_A_FULL_VOLUME, FIFO_A_ROUTING, FIFO_A_TIMER, FIFO_A_RESET},
    {FIFO_B_FULL_VOLUME, FIFO_B_ROUTING, FIFO_B_TIMER, FIFO_B_RESET},
};

void write_sweep(PsgChannel& channel, u32 value)
{
    channel.sweep_shift = get_field(value, SWEEP_SHIFT);
    channel.sweep_down = value & SWEEP_DOWN;
    channel.sweep_period = get_field(value, SWEEP_TIME) * SWEEP_TIME_UNIT;
    channel.sweep_countdown = channel.sweep_period;
    channel.sweep_active = value != SWEEP_OFF;
}

void restart_envelope(PsgChannel& channel)
{
    channel.env_countdown = channel.env_period;
    channel.env_volume = channel.env_initial;
}

void write_envelope(PsgChannel& channel, u32 value)
{
    channel.length_count = MAX_TONE_LENGTH - get_field(value, TONE_LENGTH);
    channel.pattern = duty_patterns[get_field(value, TONE_DUTY)];
    channel.env_period = get_field(value, ENVELOPE_TIME) * ENVELOPE_TIME_UNIT;
    channel.env_active = channel.env_period != 0;
    channel.env_up = value & ENVELOPE_UP;
    channel.env_initial = get_field(value, ENVELOPE_VOLUME);
    restart_envelope(channel);
}

// The two flags that end every channel's frequency register. Returns whether the channel restarts; a length
// that has run out then starts again from `full_length`.
bool write_trigger(PsgChannel& channel, u32 value, u32 full_length)
{
    channel.length_enabled = value & CHANNEL_LENGTH_ENABLE;
    if (!(value & CHANNEL_RESTART))
        return false;
    channel.active = true;
    if (channel.length_count == 0)
        channel.length_count = full_length;
    return true;
}

// An envelope that starts silent and can only fall switches its channel off.
void restart_with_envelope(PsgChannel& channel, u32 phase)
{
    channel.phase = phase;
    restart_envelope(channel);
    channel.active = channel.env_initial != 0 || channel.env_up;
}

void write_tone_frequency(PsgChannel& channel, u32 value)
{
    channel.frequency = get_field(value, CHANNEL_FREQUENCY);
    channel.step = tone_step(channel.frequency);
    if (write_trigger(channel, value, MAX_TONE_LENGTH))
        restart_with_envelope(channel, channel.phase - TONE_RESTART_DELAY);
}

void write_wave_mode(PsgChannel& channel, u32 value)
{
    channel.wave_two_banks = value & WAVE_TWO_BANKS;
    channel.wave_bank = get_field(value, WAVE_BANK);
    channel.wave_enabled = value & WAVE_ENABLE;
}

void write_wave_volume(PsgChannel& channel, u32 value)
{
    channel.length_count = MAX_WAVE_LENGTH - get_field(value, WAVE_LENGTH);
    channel.wave_volume = value & WAVE_FORCE_THREE_QUARTERS
                              ? FULL_VOLUME * 3 / 4
                              : wave_volume_table[get_field(value, WAVE_VOLUME)];
}

void write_wave_frequency(PsgChannel& channel, u32 value)
{
    channel.frequency = get_field(value, CHANNEL_FREQUENCY);
    channel.step = wave_step(channel.frequency);
    if (write_trigger(channel, value, MAX_WAVE_LENGTH))
        channel.phase = 0;
}

void write_noise_frequency(PsgChannel& channel, u32 value)
{
    channel.step = noise_step(get_field(value, NOISE_DIVIDER), get_field(value, NOISE_SHIFT));
    channel.noise_short = value & NOISE_SHORT;
    // The phase may have run far beyond the end of the short sequence.
    channel.phase %= noise_phase_end(channel);
    if (write_trigger(channel, value, MAX_TONE_LENGTH))
        restart_with_envelope(channel, 0);
}

// Returns whether a channel has a register at `offset`.
bool write_channel_register(u32 offset, u32 value)
{
    switch (offset) {
    case REG_SOUND1CNT_L: write_sweep(psg_channels[PSG_TONE1], value); break;
    case REG_SOUND1CNT_H: write_envelope(psg_channels[PSG_TONE1], value); break;
    case REG_SOUND1CNT_X: write_tone_frequency(psg_channels[PSG_TONE1], value); break;
    case REG_SOUND2CNT_L: write_envelope(psg_channels[PSG_TONE2], value); break;
    case REG_SOUND2CNT_H: write_tone_frequency(psg_channels[PSG_TONE2], value); break;
    case REG_SOUND3CNT_L: write_wave_mode(psg_channels[PSG_WAVE], value); break;
    case REG_SOUND3CNT_H: write_wave_volume(psg_channels[PSG_WAVE], value); break;
    case REG_SOUND3CNT_X: write_wave_frequency(psg_channels[PSG_WAVE], value); break;
    case REG_SOUND4CNT_L: write_envelope(psg_channels[PSG_NOISE], value); break;
    case REG_SOUND4CNT_H: write_noise_frequency(psg_channels[PSG_NOISE], value); break;
    default: return false;
    }
    return true;
}

void write_psg_control(u32 value)
{
    master_volume_right = get_field(value, PSG_VOLUME_RIGHT);
    master_volume_left = get_field(value, PSG_VOLUME_LEFT);
    for (u32 number = 0; number < PSG_CHANNEL_COUNT; ++number) {
        const u32 right = value & PSG_TO_RIGHT << number ? ROUTE_RIGHT : ROUTE_NONE;
        const u32 left = value & PSG_TO_LEFT << number ? ROUTE_LEFT : ROUTE_NONE;
        psg_channels[number].routing = right | left;
    }
}

void write_mix_levels(u32 value)
{
    psg_ratio_index = get_field(value, PSG_RATIO);
    for (u32 number = 0; number < FIFO_COUNT; ++number) {
        sound_fifos[number].full_volume = value & FIFO_CONTROLS[number].full_volume;
        sound_fifos[number].routing = get_field(value, FIFO_CONTROLS[number].routing);
    }
}

void attach_fifo(u32 number, u32 timer)
{
    const u32 flag = 1 << number;
    // The new timer may be running already, while the old one stood still.
    if (!(timer_channels[timer].fifo_flags & flag))
        fifo_catch_up(number);
    timer_channels[timer].fifo_flags |= flag;
    timer_channels[1 - timer].fifo_flags &= ~flag;
}

void write_mix_control(u32 value)
{
    write_mix_levels(value);
    for (u32 number = 0; number < FIFO_COUNT; ++number) {
        attach_fifo(number, get_field(value, FIFO_CONTROLS[number].timer));
        if (value & FIFO_CONTROLS[number].reset)
            fifo_clear(number);
    }
}

// SOUND1CNT_L to SOUNDCNT_L: what the unit forgets while it is off.
bool is_held_while_off(u32 offset)
{
    return offset >= REG_SOUND1CNT_L && offset < REG_SOUNDCNT_H;
}

void write_register(u32 offset, u32 value);

// Switched off, the unit clears its channels' registers, and so what they would play.
void write_master_control(u32 value)
{
    sound_master_enable = value & SOUND_MASTER_ENABLE;
    if (sound_master_enable)
        return;
    for (u32 offset = REG_SOUND1CNT_L; is_held_while_off(offset); offset += sizeof(u16))
        write_register(offset, 0);
    for (PsgChannel& channel : psg_channels)
        channel.active = false;
}

bool is_wave_ram(u32 offset)
{
    return offset >= REG_WAVE_RAM && offset < REG_WAVE_RAM + WAVE_RAM_SIZE;
}

// Only a port's lowest address takes samples, and they are not stored.
bool is_fifo_port(u32 offset)
{
    return offset == REG_FIFO_A || offset == REG_FIFO_B;
}

u32 fifo_at(u32 port)
{
    return (port - REG_FIFO_A) / sizeof(u32);
}

// Decodes a register other than a FIFO port, and stores it.
void write_register(u32 offset, u32 value)
{
    if (write_channel_register(offset, value)) {
        sound_dirty = true;
    } else if (offset == REG_SOUNDCNT_L) {
        write_psg_control(value);
    } else if (offset == REG_SOUNDCNT_H) {
        write_mix_control(value);
    } else if (offset == REG_SOUNDCNT_X) {
        write_master_control(value);
        value = (value & ~SOUND_STATUS) | (io16(offset) & SOUND_STATUS);
    } else if (is_wave_ram(offset)) {
        wave_dirty = true;
    }
    io16(offset) = value;
}

} // namespace

void restore_mixing_controls()
{
    write_psg_control(io16(REG_SOUNDCNT_L));
    write_mix_levels(io16(REG_SOUNDCNT_H));
    write_master_control(io16(REG_SOUNDCNT_X));
}

void sound_write16(u32 offset, u16 value)
{
    if (is_fifo_port(offset))
        fifo_push16(fifo_at(offset), value);
    else if (sound_master_enable || !is_held_while_off(offset))
        write_register(offset, value);
}

void sound_write8(u32 offset, u8 value)
{
    if (is_fifo_port(offset)) {
        fifo_push8(fifo_at(offset), value);
    } else if (offset == REG_SOUNDCNT_X) {
        write_register(offset, value);
    } else if (offset == REG_SOUNDCNT_X + 1 || offset > REG_FIFO_A) {
        io8(offset) = value;
    } else if (sound_master_enable || !is_held_while_off(offset)) {
        // The whole register is written again, so a restart bit that is still stored restarts once more.
        io8(offset) = value;
        write_register(offset & ~1, io16(offset & ~1));
    }
}

void sound_write32(u32 offset, u32 value)
{
    if (is_fifo_port(offset)) {
        fifo_push32(fifo_at(offset), value);
    } else {
        sound_write16(offset, u16(value));
        sound_write16(offset + 2, u16(value >> 16));
    }
}
