/*
 * Opens the sound device, writes blocks to it and watches the flags in their headers, as a program
 * with a ring of buffers does. A header belongs to the device from the write until WHDR_DONE is
 * set, and pumping messages gives the playing time to go on. The other tests cover what closing
 * does to queued blocks and old handles, and a machine without a speaker.
 */
#include "platform/clock.h"
#include "platform/wave_out.h"
#include "tests/support/desktop_fixture.h"

#include <algorithm>

namespace {

// Two channels of 16 bits make 4 bytes a frame, and 44100 frames make 176400 bytes a second.
constexpr WAVEFORMATEX STEREO = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
constexpr int BLOCK_COUNT = 8;
// 738 frames of 4 bytes, about 16.7 ms.
constexpr int BLOCK_SIZE = 2952;

class WaveOut : public DesktopFixture {
protected:
    MMRESULT open(const WAVEFORMATEX& format = STEREO)
    {
        return waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    }

    MMRESULT write(WAVEHDR& header)
    {
        // All headers point at the same bytes, and the next round overwrites them. The comparison
        // with sound_queued holds only if a write takes its data at once.
        header.lpData = block.data();
        header.dwBufferLength = BLOCK_SIZE;
        waveOutPrepareHeader(device, &header, sizeof header);
        return waveOutWrite(device, &header, sizeof header);
    }

    HWAVEOUT device = nullptr;
    std::vector<char> block = std::vector<char>(BLOCK_SIZE);
    WAVEHDR headers[BLOCK_COUNT] = {};
};

TEST_F(WaveOut, AFullQueuePacesTheProgramWithoutSpinning)
{
    constexpr int BLOCKS = 38;
    const DWORD start = timeGetTime();
    ASSERT_EQ(open(), MMSYSERR_NOERROR);
    std::vector<char> expected;
    int passes = 0;
    for (int i = 0; i < BLOCKS; i++) {
        WAVEHDR& header = headers[i % BLOCK_COUNT];
        std::ranges::fill(block, char(i));
        expected.insert(expected.end(), block.begin(), block.end());
        // From the ninth block on, the header is the oldest of the eight, so this waits for the
        // block written eight rounds before.
        for (MSG message; i >= BLOCK_COUNT && !(header.dwFlags & WHDR_DONE); passes++)
            PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        ASSERT_EQ(write(header), MMSYSERR_NOERROR);
        EXPECT_FALSE(header.dwFlags & WHDR_DONE);
    }
    const DWORD elapsed = timeGetTime() - start;

    // Thirty blocks have been played, half a second's worth; the dummy device's clock is a rough one.
    EXPECT_GT(elapsed, 450u);
    // About one pass a millisecond is allowed besides one for each block. A PeekMessageW that
    // returned at once while the queue is full would run up far more.
    EXPECT_LT(passes, BLOCKS + int(elapsed));
    EXPECT_TRUE(sound_queued() == expected);
}

TEST_F(WaveOut, ClosingReturnsTheBlocksAndTheHandleGoesStale)
{
    ASSERT_EQ(open(), MMSYSERR_NOERROR);
    EXPECT_EQ(write(headers[0]), MMSYSERR_NOERROR);
    // The header is still queued, so it is refused and not queued twice.
    EXPECT_EQ(write(headers[0]), WAVERR_STILLPLAYING);
    const HWAVEOUT first = device;
    EXPECT_EQ(waveOutClose(first), MMSYSERR_NOERROR);
    EXPECT_TRUE(headers[0].dwFlags & WHDR_DONE);

    // A device is open again when the old handle is tried, so the handle must be told apart from
    // the new one.
    ASSERT_EQ(open(), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(first), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOut, WithNoDeviceEveryBlockStaysFree)
{
    unplug_speaker();
    EXPECT_EQ(open(), MMSYSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    headers[0].dwFlags = WHDR_DONE;
    EXPECT_EQ(write(headers[0]), MMSYSERR_INVALHANDLE);
    // The refused write leaves the flag set. A program that waits for a free block would otherwise
    // wait for ever.
    EXPECT_EQ(headers[0].dwFlags, WHDR_DONE);
}

} // namespace
