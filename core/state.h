// Save states: the running machine in a file of fixed layout. The contents of the cartridge's backup memory
// are not part of one.
#pragma once

#include "core/file.h"

constexpr u32 STATE_FILE_SIZE = 430147;

FileResult state_save(const std::string& path);

// A file that is missing, short or out of range fails and changes nothing.
FileResult state_load(const std::string& path);
