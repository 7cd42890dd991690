// The emulator's picture and sound, as files that any viewer or player opens.
#pragma once

#include "tools/windowless_host.h"

// A binary PPM file.
FileResult picture_save(const std::string& path, Picture picture);

// A WAV file in the format of the output blocks, written as the sound comes, with its header made at the end.
// Like every file it is replaced whole or not at all: it takes the place of the old one only when it is
// finished, and a recording that fails or is dropped leaves the old one as it was.
class SoundRecording {
public:
    FileResult start(const std::string& path);
    void append(std::span<const s16> samples);

    // A WAV file's sizes are 32-bit: sound beyond them is left out, and the file that keeps the rest is
    // reported as a failure all the same, so that no one takes it for the whole.
    FileResult finish();

    void abandon() { file.abandon(); }

private:
    std::string path;
    FileReplacement file;
    u32 data_size = 0;
    bool cut = false;
};
