// A cooperative scheduler for small jobs that run between window messages: a table of tasks, periodic ticks
// and one dispatch pass for the message pump to call.
#pragma once

#include "lib/tmsgqueue.h"

#include <cstdint>

constexpr int TASK_RUNNING = 0;
constexpr int TASK_ENDED = 2;

class CTask {
public:
    virtual int OnMessage(int param1, int param2) = 0;
    virtual int OnTick(int param1, int param2) = 0;
    virtual ~CTask() = default;

    int Clear();
    int Destroy() { return Clear(); }
    int Dispatch(const CTMsg* msg);

    int id = 0;
    int state = TASK_RUNNING;
    uint32_t last_tick = 0;
    int period = 0; // milliseconds between ticks; 0 ticks on every pass, and below 0 never
    int enabled = 0;
};

class CTaskMgr {
public:
    CTaskMgr() { Clear(); }
    CTaskMgr(const CTaskMgr&) = delete;
    CTaskMgr& operator=(const CTaskMgr&) = delete;
    ~CTaskMgr() { Destroy(); }

    int Clear();
    int Init(int max_tasks);
    int Destroy();

    // The manager owns and deletes a task that it has taken. It refuses one when the table is full.
    int Add(CTask* task);
    int RemoveAt(int i);
    int GetCount() const { return top; }
    CTask* GetAt(int i) const;
    int IndexOfId(int id) const;
    CTask* FindById(int id) const { return GetAt(IndexOfId(id)); }

    int PostMsg(int id, int type, int param1, int param2);
    int HandleMsg(const CTMsg* msg);
    int TickTasks();
    // Delivers the due ticks and what is queued; messages posted meanwhile wait for the next pass. Returns 0
    // when a TMSG_END_PASS cut it short.
    int RunOnce();

private:
    CTMsgQueue* msg_queue;
    CTask** index;
    int top;
    int capacity;
};

extern CTaskMgr g_task_mgr;
