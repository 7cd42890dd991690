// Scratch folders and whole-file transfers for tests.
#pragma once

#include "core/types.h"

#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<u8>;

// A fresh, empty folder that is removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return folder; }
    std::string file(std::string_view name) const;

private:
    std::string folder;
};

bool file_exists(const std::string& path);

// These fail the running test when the file cannot be read or written.
Bytes read_file(const std::string& path);
std::string read_text(const std::string& path);
void write_file(const std::string& path, const Bytes& bytes);
void write_text(const std::string& path, std::string_view text);
// At the end of the file, in one write, so that a reader never sees part of it.
void append_text(const std::string& path, std::string_view text);
