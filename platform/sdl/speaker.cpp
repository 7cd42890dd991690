/*
 * Streams queued samples to the default audio device and estimates how many of their bytes have
 * been heard. queue() appends to a waiting list, and SDL's audio thread calls fill() to move a
 * gulp from its front to the device, noting the gulp's size and time. bytes_played() combines
 * those notes with the clock. One mutex covers all that the two threads share.
 */
#include "platform/sdl/speaker.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <mutex>

using namespace std::chrono;

namespace {

constexpr Uint16 FRAMES_PER_GULP = 1024;

// SDL's audio thread takes the samples in gulps longer than a video frame. A game paced by those would
// judder, so each gulp counts as played little by little, by the clock.
class SdlSpeaker : public Speaker {
public:
    ~SdlSpeaker() override;

    bool open(int sample_rate, int channels);

    void queue(std::span<const char> samples) override;
    std::uint64_t bytes_played() override;

private:
    void fill(std::span<Uint8> out);

    SDL_AudioDeviceID device = 0;
    std::uint64_t bytes_per_second = 0;

    std::mutex mutex; // guards the rest
    std::vector<char> waiting;
    std::uint64_t bytes_before_gulp = 0;
    std::size_t gulp_size = 0;
    steady_clock::time_point gulp_time = steady_clock::now();
};

SdlSpeaker::~SdlSpeaker()
{
    // Closing the device also ends the callbacks, so fill() can't run on members already
    // destroyed.
    if (device)
        SDL_CloseAudioDevice(device);
}

bool SdlSpeaker::open(int sample_rate, int channels)
{
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Set before the device opens, since the lock doesn't guard it. Stereo at 22050 Hz gives 22050
    // * 2 * 2 = 88200.
    bytes_per_second = sample_rate * channels * sizeof(Sint16);

    SDL_AudioSpec format = {};
    format.freq = sample_rate;
    format.format = AUDIO_S16LSB;
    format.channels = Uint8(channels);
    format.samples = FRAMES_PER_GULP;
    format.userdata = this;
    format.callback = [](void* speaker, Uint8* out, int size) {
        static_cast<SdlSpeaker*>(speaker)->fill({out, std::size_t(size)});
    };
    device = SDL_OpenAudioDevice(nullptr, false, &format, nullptr, 0);
    // SDL opens a device paused; without this, fill() would not be called.
    if (device)
        SDL_PauseAudioDevice(device, false);
    return device != 0;
}

void SdlSpeaker::queue(std::span<const char> samples)
{
    const std::lock_guard lock(mutex);
    waiting.insert(waiting.end(), samples.begin(), samples.end());
}

std::uint64_t SdlSpeaker::bytes_played()
{
    const std::lock_guard lock(mutex);
    const std::uint64_t elapsed = duration_cast<microseconds>(steady_clock::now() - gulp_time).count();
    // The cap keeps the count within what the device was given. At 88200 bytes a second, 10 ms
    // into a gulp of 4096 adds 882.
    return bytes_before_gulp +
           std::min<std::uint64_t>(elapsed * bytes_per_second / std::micro::den, gulp_size);
}

void SdlSpeaker::fill(std::span<Uint8> out)
{
    const std::lock_guard lock(mutex);
    // A request for more means that the previous gulp counts as played in full.
    bytes_before_gulp += gulp_size;
    gulp_size = std::min(out.size(), waiting.size());
    gulp_time = steady_clock::now();
    // Zeros are silence. They stay out of gulp_size, so a starved device doesn't advance the
    // count.
    std::fill(std::copy_n(waiting.begin(), gulp_size, out.begin()), out.end(), 0);
    waiting.erase(waiting.begin(), waiting.begin() + gulp_size);
}

} // namespace

std::unique_ptr<Speaker> open_sdl_speaker(int sample_rate, int channels)
{
    auto speaker = std::make_unique<SdlSpeaker>();
    return speaker->open(sample_rate, channels) ? std::move(speaker) : nullptr;
}
