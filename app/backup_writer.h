// Writes the game's backup memory to its file while the game runs, so that a crash, a kill or a flat battery
// loses little: soon after the game has left the memory alone, and every few seconds while it goes on
// writing, but never more than once a second and never when nothing has changed.
#pragma once

#include "lib/diag.h"
#include "lib/taskmgr.h"

#include <cstdint>

// When the file is due. Times are milliseconds of a clock that wraps.
class CBackupSchedule {
public:
    explicit CBackupSchedule(uint32_t now) : last_write(now) {}

    // `changes` counts the game's changes so far; `behind` says whether the file lacks any of them.
    int IsDue(uint32_t changes, bool behind, uint32_t now);
    // Also after a failure, which is tried again no sooner than a write would be.
    void Written(uint32_t now)
    {
        last_write = now;
        waiting = false;
    }

private:
    uint32_t seen_changes = 0;
    uint32_t first_change = 0; // of those that the file lacks
    uint32_t last_change = 0;
    uint32_t last_write;
    bool waiting = false;
};

// A task of `g_task_mgr`: it runs between messages, in a game and in a pause alike.
class CBackupWriter : public CTask {
public:
    int OnMessage(int, int) override { return 1; }
    int OnTick(int, int) override;

private:
    CBackupSchedule schedule{GetTimeMs()};
    bool failing = false;
};

int AddBackupWriter();
