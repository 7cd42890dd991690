/*
 * Moves the backup memory between `backup_buffer` and its file, and tracks whether the two have
 * drifted apart. A load notes whether the read failed and what `backup_changes` stood at; a save
 * is refused on the first and, when it succeeds, brings the second up to date. So the load comes
 * before any save.
 */
#include "core/backup.h"

#include <algorithm>
#include <cstring>

namespace {

// The file was there but could not be read: it may hold a saved game that the buffer does not.
bool file_was_unreadable;

// `backup_changes` when the file last had all that the memory holds.
u32 changes_in_file;

FileResult open_backup_file(InputFile& file, const std::string& path)
{
    const FileResult result = file.open(path);
    // A missing file is no failure, so loading it does not block later saves.
    return file.is_missing() ? FileResult{FileResult::Nothing, {}} : result;
}

u32 bytes_used(const InputFile& file)
{
    // The comparison is made in 64 bits, so an overlong file is clamped before its length is
    // narrowed.
    return std::min<u64>(file.length(), BACKUP_SIZE);
}

} // namespace

FileResult backup_file_check(const std::string& path)
{
    InputFile file;
    const FileResult result = open_backup_file(file, path);
    return result.status == FileResult::Done ? file.check_readable(bytes_used(file)) : result;
}

FileResult backup_file_load(const std::string& path)
{
    // A file shorter than the buffer leaves the rest in the erased state.
    std::memset(backup_buffer, BACKUP_ERASED, sizeof backup_buffer);

    InputFile file;
    FileResult result = open_backup_file(file, path);
    if (result.status == FileResult::Done)
        result = file.read(0, backup_buffer, bytes_used(file));

    if (result.status == FileResult::Done)
        backup_adopt_file(file.length());
    else
        backup_reset();
    file_was_unreadable = result.failed();
    // Read only after the adopt or reset above, so that whatever count they leave is the baseline.
    changes_in_file = backup_changes;
    return result;
}

FileResult backup_file_save(const std::string& path)
{
    if (backup_state.backup_type == BACKUP_NONE)
        return {FileResult::Nothing, {}};
    if (file_was_unreadable)
        return file_failure(path, "It could not be read when the game started, so it is left as it is");
    FileResult result = file_replace(path, backup_buffer, backup_file_length());
    // After a failed save the old mark stays, and the file still counts as behind.
    if (!result.failed())
        changes_in_file = backup_changes;
    return result;
}

bool backup_file_is_behind()
{
    return backup_changes != changes_in_file;
}
