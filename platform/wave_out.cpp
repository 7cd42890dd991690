#include "platform/wave_out.h"

#include "platform/desktop.h"
#include "platform/wave_pacing.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

using namespace std::chrono;

namespace {

constexpr milliseconds FULL_QUEUE(125);
constexpr milliseconds SHORTEST_WAIT(1);
constexpr milliseconds LONGEST_WAIT(20);

struct Block {
    WAVEHDR* header;
    std::uint64_t start, end; // in the stream of all bytes queued
};

struct Device {
    std::unique_ptr<Speaker> speaker;
    DWORD bytes_per_second = 0;
    std::uint64_t bytes_queued = 0;
    std::deque<Block> blocks = {};

    microseconds playing_time(std::uint64_t bytes) const
    {
        return microseconds(bytes * std::micro::den / bytes_per_second);
    }
};

std::optional<Device> device;
UINT_PTR device_serial;

bool is_supported(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16 &&
           (format.nChannels == 1 || format.nChannels == 2) && format.nSamplesPerSec > 0 &&
           format.nBlockAlign == format.nChannels * sizeof(std::int16_t) &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

bool is_open(HWAVEOUT handle)
{
    return device && handle == HWAVEOUT(device_serial);
}

MMRESULT check(HWAVEOUT handle, const WAVEHDR* header, UINT size)
{
    if (!is_open(handle))
        return MMSYSERR_INVALHANDLE;
    return header && header->lpData && size == sizeof *header ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}

bool is_queued(const WAVEHDR* header)
{
    return std::ranges::count(device->blocks, header, &Block::header) > 0;
}

void finish_blocks(std::uint64_t bytes_played)
{
    for (auto& blocks = device->blocks; !blocks.empty() && blocks.front().end <= bytes_played;
         blocks.pop_front())
        blocks.front().header->dwFlags |= WHDR_DONE;
}

} // namespace

bool wave_device_is_open()
{
    return device.has_value();
}

void close_wave_device()
{
    device.reset();
}

void mark_played_blocks()
{
    if (device && !device->blocks.empty())
        finish_blocks(device->speaker->bytes_played());
}

bool wait_while_wave_queue_is_full()
{
    if (!device || device->blocks.empty())
        return false;
    const Block oldest = device->blocks.front();
    if (device->playing_time(device->bytes_queued - oldest.start) < FULL_QUEUE)
        return false;
    const std::uint64_t played = device->speaker->bytes_played();
    if (played >= oldest.end)
        return false;
    std::this_thread::sleep_for(
        std::clamp<microseconds>(device->playing_time(oldest.end - played), SHORTEST_WAIT, LONGEST_WAIT));
    return true;
}

MMRESULT waveOutOpen(HWAVEOUT* handle, UINT, const WAVEFORMATEX* format, UINT_PTR, UINT_PTR, DWORD flags)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (!format || flags != CALLBACK_NULL)
        return MMSYSERR_INVALPARAM;
    if (!is_supported(*format))
        return WAVERR_BADFORMAT;
    if (device)
        return MMSYSERR_ALLOCATED;

    Desktop* desktop = attached_desktop();
    auto speaker = desktop ? desktop->open_speaker(format->nSamplesPerSec, format->nChannels) : nullptr;
    if (!speaker)
        return MMSYSERR_NODRIVER;
    device = Device{std::move(speaker), format->nAvgBytesPerSec};
    *handle = HWAVEOUT(++device_serial);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size)
{
    if (const MMRESULT error = check(handle, header, size))
        return error;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT handle, WAVEHDR* header, UINT size)
{
    if (const MMRESULT error = check(handle, header, size))
        return error;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (is_queued(header))
        return WAVERR_STILLPLAYING;

    header->dwFlags &= ~WHDR_DONE;
    device->speaker->queue({header->lpData, header->dwBufferLength});
    device->blocks.push_back({header, device->bytes_queued, device->bytes_queued + header->dwBufferLength});
    device->bytes_queued += header->dwBufferLength;
    return MMSYSERR_NOERROR;
}

// The samples were copied, so even a block that is still queued can be let go.
MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size)
{
    if (const MMRESULT error = check(handle, header, size))
        return error;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT handle)
{
    if (!is_open(handle))
        return MMSYSERR_INVALHANDLE;
    finish_blocks(device->bytes_queued);
    close_wave_device();
    return MMSYSERR_NOERROR;
}
