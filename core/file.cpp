/*
 * Replaces files through a temporary file and a rename, and reads regular files by position. A
 * replacement runs from `open` through writes at any offset to `commit`. The first failure is kept
 * in `failure` and removes the temporary file, after which further writes are skipped and `commit`
 * returns the stored result. `InputFile` owns a single descriptor, which moves by swapping and is
 * closed by the destructor.
 */
#include "core/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileResult system_failure(const std::string& path)
{
    // Reads `errno`, so nothing that may change it can come between the failed call and this one.
    return file_failure(path, std::strerror(errno));
}

FileResult not_a_file(const std::string& path, const struct stat& info)
{
    return file_failure(path, S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file");
}

// Renaming onto a symbolic link would replace the link, not the file that it leads to.
std::string follow_links(const std::string& path)
{
    char resolved[PATH_MAX];
    // `realpath` fails for a file that does not exist yet, and the path then stands as given.
    return realpath(path.c_str(), resolved) ? resolved : path;
}

std::string folder_of(const std::string& path)
{
    // Keeps the slash so that a name can be appended: "a/b.sav" gives "a/", "/b.sav" gives "/" and
    // "b.sav" gives "./".
    const size_t slash = path.rfind('/');
    return slash == path.npos ? "./" : path.substr(0, slash + 1);
}

bool write_all(int descriptor, const u8* bytes, size_t size, u64 offset)
{
    // `pwrite` may take fewer bytes than it was offered, so each turn goes on from where the last
    // one stopped.
    while (size > 0) {
        const ssize_t written = pwrite(descriptor, bytes, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        bytes += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Makes a rename outlast a power cut. Not every file system can, and the file is whole either way.
void sync_folder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

// Numbers the temporary files: while a file is made as it goes, others may be replaced beside it.
u32 temporaries_made;

} // namespace

FileResult file_failure(const std::string& path, const char* reason)
{
    return {FileResult::Failed, path + ": " + reason};
}

FileResult file_replace(const std::string& path, const void* data, size_t size)
{
    FileReplacement file;
    if (FileResult result = file.open(path); result.failed())
        return result;
    file.write(data, size);
    return file.commit();
}

FileResult FileReplacement::open(const std::string& path)
{
    // Drops a replacement that was never committed, so that the object can be used again without
    // leaking its descriptor or its file.
    abandon();
    failure = {};
    length = 0;
    this->path = path;
    target = follow_links(path);
    mode_t mode = DEFFILEMODE;

    // A rename would also replace what could not be written to: a device, or a file that is read-only.
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return failure = not_a_file(path, old);
        if (access(target.c_str(), W_OK) != 0)
            return failure = system_failure(path);
        mode = old.st_mode & ACCESSPERMS;
    }

    // The temporary file has to share the target's folder, since a rename cannot cross file
    // systems.
    temporary = folder_of(target) + ".kestrel-" + std::to_string(getpid()) + '-' +
                std::to_string(temporaries_made++) + ".tmp";
    // A process that died may have had the same ID and left this name behind, and O_EXCL would
    // then refuse it.
    unlink(temporary.c_str());
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0)
        fail();
    return failure;
}

void FileReplacement::write(const void* data, size_t size)
{
    write_at(length, data, size);
}

void FileReplacement::write_at(u64 offset, const void* data, size_t size)
{
    if (!failure.failed() && !write_all(descriptor, static_cast<const u8*>(data), size, offset))
        fail();
    // The end moves only when a write passes it. After 100 bytes, a `write_at` of 16 bytes at 0
    // leaves it at 100, where the next `write` goes.
    length = std::max(length, offset + size);
}

FileResult FileReplacement::commit()
{
    // The contents must reach the disk before the rename, or a crash could leave the new name on
    // an incomplete file.
    if (!failure.failed() && fsync(descriptor) != 0)
        fail();
    if (!failure.failed()) {
        // The descriptor is given up before it is closed, so that `abandon` does not close it a
        // second time if this fails.
        const int closing = std::exchange(descriptor, -1);
        if (close(closing) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0)
            fail();
    }
    if (failure.failed())
        return failure;
    // With no name left, the destructor has nothing to remove.
    temporary.clear();
    sync_folder(folder_of(target));
    return {};
}

void FileReplacement::fail()
{
    // The message is made first, because the calls in `abandon` may change `errno`.
    failure = system_failure(path);
    abandon();
}

void FileReplacement::abandon()
{
    if (descriptor >= 0)
        close(std::exchange(descriptor, -1));
    if (!temporary.empty())
        unlink(temporary.c_str());
    temporary.clear();
}

InputFile& InputFile::operator=(InputFile&& other)
{
    // The old descriptor goes to `other`, whose destructor closes it. For `*this = {}` that
    // happens at once.
    std::swap(name, other.name);
    std::swap(descriptor, other.descriptor);
    std::swap(file_length, other.file_length);
    std::swap(missing, other.missing);
    return *this;
}

InputFile::~InputFile()
{
    if (descriptor >= 0)
        close(descriptor);
}

FileResult InputFile::open(const std::string& path)
{
    *this = {};
    name = path;

    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    missing = descriptor < 0 && errno == ENOENT;

    struct stat info;
    if (descriptor < 0 || fstat(descriptor, &info) != 0)
        return system_failure(path);
    if (!S_ISREG(info.st_mode))
        return not_a_file(path, info);
    file_length = info.st_size;
    return {};
}

FileResult InputFile::read(u32 offset, void* data, u32 size) const
{
    for (u32 done = 0; done < size;) {
        // `pread` leaves the file position alone, so reads are independent of each other and the
        // method can be const.
        const ssize_t count = pread(descriptor, static_cast<u8*>(data) + done, size - done, offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return system_failure(name);
        if (count == 0)
            return file_failure(name, "The file ends too soon");
        done += count;
    }
    return {};
}

FileResult InputFile::check_readable(u32 size) const
{
    u8 scratch[32 * KB];
    for (u32 offset = 0; offset < size; offset += sizeof scratch) {
        // The last piece is cut to what remains: 70000 bytes are read as 32768, 32768 and 4464.
        if (FileResult result = read(offset, scratch, std::min(size - offset, sizeof scratch));
            result.failed())
            return result;
    }
    return {};
}
