#include "tools/media_files.h"

#include "sound/sound.h"

#include <cstring>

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

static_assert(sizeof(WavHeader) == 44);

} // namespace

FileResult picture_save(const std::string& path, Picture picture)
{
    std::string file = "P6\n" + std::to_string(SCREEN_WIDTH) + ' ' + std::to_string(SCREEN_HEIGHT) + '\n' +
                       std::to_string(PPM_MAX_VALUE) + '\n';
    for (const u16 pixel : picture) {
        for (const u32 field : RGB565_FIELDS)
            file += char((pixel & field) * PPM_MAX_VALUE / field);
    }
    return file_replace(path, file.data(), file.size());
}

SoundRecording::SoundRecording() : file(sizeof(WavHeader), 0) {}

void SoundRecording::append(std::span<const s16> samples)
{
    file.append(reinterpret_cast<const char*>(samples.data()), samples.size_bytes());
}

FileResult SoundRecording::save(const std::string& path)
{
    WavHeader header;
    header.riff_size = file.size() - offsetof(WavHeader, wave_tag);
    header.data_size = file.size() - sizeof header;
    std::memcpy(file.data(), &header, sizeof header);
    return file_replace(path, file.data(), file.size());
}
