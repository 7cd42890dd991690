// Reading files, and replacing them so that a crash or a full disk never leaves half of one.
#pragma once

#include "core/types.h"

#include <string>

struct [[nodiscard]] FileResult {
    enum Status {
        Done,
        Nothing, // there was nothing to read or to write, and no harm in that
        Failed,
    };

    Status status = Done;
    std::string message; // of a failure, for a person to read: "<path>: <reason>"

    bool failed() const { return status == Failed; }
};

FileResult file_failure(const std::string& path, const char* reason);

// Writes a temporary file beside `path`, syncs it and renames it. After a failure the old file is whole.
FileResult file_replace(const std::string& path, const void* data, size_t size);

// The same in pieces, for a file that is made as it goes. Until `commit` succeeds, and after any failure, the
// old file is as it was; a replacement that ends uncommitted leaves nothing behind.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { abandon(); }

    // Checks that `path` may be replaced, and makes the temporary file.
    FileResult open(const std::string& path);

    // These do nothing once a write has failed, and `commit` reports that failure.
    void write(const void* data, size_t size); // at the end
    void write_at(u64 offset, const void* data, size_t size);

    FileResult commit();

    // Removes the temporary file, and leaves the old one.
    void abandon();

private:
    void fail();

    std::string path;
    std::string target; // `path` after its links
    std::string temporary;
    int descriptor = -1;
    u64 length = 0;
    FileResult failure;
};

// A regular file, open for reading for as long as the object lives.
class InputFile {
public:
    InputFile() = default;
    InputFile(InputFile&& other) { *this = std::move(other); }
    InputFile& operator=(InputFile&& other);
    ~InputFile();

    FileResult open(const std::string& path);

    // Fails unless all `size` bytes arrive.
    FileResult read(u32 offset, void* data, u32 size) const;

    // Reads the first `size` bytes only to learn whether they can be read.
    FileResult check_readable(u32 size) const;

    u64 length() const { return file_length; }

    // Whether `open` failed for no other reason than that there is no such file.
    bool is_missing() const { return missing; }

private:
    std::string name;
    int descriptor = -1;
    u64 file_length = 0;
    bool missing = false;
};
