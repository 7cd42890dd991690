#include "app/backup_writer.h"

#include "app/mainform.h"
#include "core/backup.h"

#include <cstdio>
#include <string>

namespace {

constexpr int WRITER_ID = 1;
constexpr int TICK_MS = 100;

// A game saves in bursts of writes; a second of quiet ends one.
constexpr uint32_t QUIET_MS = 1000;
// A game that never stops writing still has its file brought up to date this often.
constexpr uint32_t LONGEST_WAIT_MS = 3000;
// Each write syncs the file to the disk.
constexpr uint32_t SHORTEST_GAP_MS = 1000;

// The signed difference stays right when the clock wraps.
bool has_passed(uint32_t since, uint32_t now, uint32_t span)
{
    return int32_t(now - since) >= int32_t(span);
}

} // namespace

int CBackupSchedule::IsDue(uint32_t changes, bool behind, uint32_t now)
{
    if (changes != seen_changes) {
        seen_changes = changes;
        last_change = now;
        if (!waiting)
            first_change = now;
    }
    waiting = behind;
    return waiting && has_passed(last_write, now, SHORTEST_GAP_MS) &&
           (has_passed(last_change, now, QUIET_MS) || has_passed(first_change, now, LONGEST_WAIT_MS));
}

int CBackupWriter::OnTick(int, int)
{
    if (!schedule.IsDue(backup_changes, backup_file_is_behind(), GetTimeMs()))
        return 1;
    std::string failure;
    const bool written = g_main_form.SaveBackup(failure);
    schedule.Written(GetTimeMs());
    // The file is tried again, but the person is told once; "Exit" asks before the saves are lost.
    if (!written && !failing)
        std::fprintf(stderr, "kestrel: the saved game could not be written: %s\n", failure.c_str());
    failing = !written;
    return 1;
}

int AddBackupWriter()
{
    CBackupWriter* writer = NewTraced<CBackupWriter>("CBackupWriter");
    REQUIRE(writer);
    writer->id = WRITER_ID;
    writer->period = TICK_MS;
    writer->enabled = 1;
    if (g_task_mgr.Add(writer))
        return 1;
    DeleteTraced(writer);
    return 0;
}
