// The emulator's picture and sound, as files that any viewer or player opens.
#pragma once

#include "tools/windowless_host.h"

// A binary PPM file.
FileResult picture_save(const std::string& path, Picture picture);

// A WAV file that grows in memory, in the format of the output blocks.
class SoundRecording {
public:
    SoundRecording();

    void append(std::span<const s16> samples);
    FileResult save(const std::string& path);

private:
    std::string file;
};
