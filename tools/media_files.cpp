/*
 * Encodes 16-bit pixels as a PPM picture and samples as a WAV file. A picture is built in memory
 * and written at once. A recording goes through `start`, any number of `append` calls and then
 * `finish`, which writes the header a second time, now that the sizes are known.
 */
#include "tools/media_files.h"

#include "sound/sound.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr u32 RGB565_FIELDS[] = {0xF800, 0x07E0, 0x001F};
constexpr u32 PPM_MAX_VALUE = 255;

// The host is little-endian, like the format.
struct WavHeader {
    static constexpr u16 PCM = 1;

    char riff_tag[4] = {'R', 'I', 'F', 'F'};
    u32 riff_size = 0; // of all that follows
    char wave_tag[4] = {'W', 'A', 'V', 'E'};
    char format_tag[4] = {'f', 'm', 't', ' '};
    u32 format_size = 16;
    u16 format = PCM;
    u16 channels = 2;
    u32 frames_per_second = sound_rate;
    u32 bytes_per_second = sound_rate * 2 * sizeof(s16);
    u16 bytes_per_frame = 2 * sizeof(s16);
    u16 bits_per_sample = 16;
    char data_tag[4] = {'d', 'a', 't', 'a'};
    u32 data_size = 0;
};

// The header is written as raw bytes, so padding between its members would spoil the file.
static_assert(sizeof(WavHeader) == 44);

// What `riff_size` counts of the header.
constexpr u32 WAV_RIFF_PART = sizeof(WavHeader) - offsetof(WavHeader, wave_tag);

// The most sound that the sizes can count, in whole frames.
constexpr u32 WAV_MOST_DATA = (UINT32_MAX - WAV_RIFF_PART) & ~3u;

WavHeader wav_header(u32 data_size)
{
    WavHeader header;
    header.riff_size = WAV_RIFF_PART + data_size;
    header.data_size = data_size;
    return header;
}

} // namespace

FileResult picture_save(const std::string& path, Picture picture)
{
    std::string file = "P6\n" + std::to_string(SCREEN_WIDTH) + ' ' + std::to_string(SCREEN_HEIGHT) + '\n' +
                       std::to_string(PPM_MAX_VALUE) + '\n';
    for (const u16 pixel : picture) {
        // Dividing by the mask cancels the field's position, so no shift is needed: a full red is
        // 0xF800 * 255 / 0xF800 = 255, and a green of 0x0400 gives 129.
        for (const u32 field : RGB565_FIELDS)
            file += char((pixel & field) * PPM_MAX_VALUE / field);
    }
    return file_replace(path, file.data(), file.size());
}

FileResult SoundRecording::start(const std::string& path)
{
    this->path = path;
    data_size = 0;
    cut = false;
    const FileResult result = file.open(path);
    // A header for no sound holds the place, so that the samples land behind it.
    const WavHeader header = wav_header(0);
    file.write(&header, sizeof header);
    return result;
}

void SoundRecording::append(std::span<const s16> samples)
{
    // The count never passes the limit, so this cannot wrap. Once the file is full the room is 0,
    // and any further sample only marks the recording as cut.
    const size_t room = (WAV_MOST_DATA - data_size) / sizeof(s16);
    if (samples.size() > room) {
        samples = samples.first(room);
        cut = true;
    }
    file.write(samples.data(), samples.size_bytes());
    data_size += samples.size_bytes();
}

FileResult SoundRecording::finish()
{
    const WavHeader header = wav_header(data_size);
    file.write_at(0, &header, sizeof header);
    const FileResult result = file.commit();
    if (result.failed() || !cut)
        return result;
    // The file is already committed here, so the failure is only a notice. At 48000 frames a
    // second the limit would be 372 minutes, rounded down.
    const u32 minutes = WAV_MOST_DATA / header.bytes_per_second / 60;
    return file_failure(path, ("a WAV file holds only " + std::to_string(minutes) +
                               " minutes of this sound, and the rest is left out")
                                  .c_str());
}
