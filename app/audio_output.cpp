#include "app/audio_output.h"

#include "app/gbaconfig.h"
#include "app/life_cycle.h"
#include "app/mainform.h"
#include "core/host.h"
#include "platform/wave_out.h"
#include "sound/output.h"

#include <cstring>

namespace {

// What a header's user word says of it.
constexpr DWORD PREPARED = 0;
constexpr DWORD NOT_PREPARED = 0xFFFF;

constexpr WORD CHANNELS = 2;
constexpr WORD FRAME_BYTES = CHANNELS * sizeof(s16);

constexpr WAVEFORMATEX FORMAT = {
    .wFormatTag = WAVE_FORMAT_PCM,
    .nChannels = CHANNELS,
    .nSamplesPerSec = sound_rate,
    .nAvgBytesPerSec = sound_rate * FRAME_BYTES,
    .nBlockAlign = FRAME_BYTES,
    .wBitsPerSample = 16,
    .cbSize = 0,
};

HWAVEOUT g_wave_out;
WAVEHDR g_wave_headers[SOUND_BLOCK_COUNT];

} // namespace

void OpenSound()
{
    CloseSound();
    sound_enable_output(g_config.sound_on);
    if (!g_config.sound_on)
        return;

    waveOutOpen(&g_wave_out, WAVE_MAPPER, &FORMAT, 0, 0, CALLBACK_NULL);
    std::memset(sound_out_blocks, 0, sizeof sound_out_blocks);
    sound_block_index = 0;
    for (u32 block = 0; block < SOUND_BLOCK_COUNT; ++block) {
        WAVEHDR& header = g_wave_headers[block];
        header = {};
        header.lpData = reinterpret_cast<char*>(sound_out_blocks[block]);
        header.dwBufferLength = SOUND_BLOCK_BYTES;
        header.dwUser = NOT_PREPARED;
        header.dwFlags = WHDR_DONE;
    }
}

void CloseSound()
{
    if (!g_wave_out)
        return;
    for (WAVEHDR& header : g_wave_headers) {
        if (header.dwUser != NOT_PREPARED)
            waveOutUnprepareHeader(g_wave_out, &header, sizeof header);
        header.dwUser = NOT_PREPARED;
    }
    waveOutClose(g_wave_out);
    g_wave_out = nullptr;
}

void WriteSoundBuffer()
{
    // Anything can happen in a pump pass: a pause restarts the blocks, or leaves the device closed.
    while (g_wave_out && !(g_wave_headers[sound_block_index].dwFlags & WHDR_DONE)) {
        if (g_main_form.IsGameDue())
            return;
        PumpMessages();
    }
    if (!g_wave_out)
        return;

    WAVEHDR& header = g_wave_headers[sound_block_index];
    waveOutPrepareHeader(g_wave_out, &header, sizeof header);
    header.dwUser = PREPARED;
    waveOutWrite(g_wave_out, &header, sizeof header);
}
