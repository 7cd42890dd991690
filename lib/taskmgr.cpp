#include "lib/taskmgr.h"

#include "lib/diag.h"
#include "lib/init_order.h"

#include <algorithm>
#include <cstdint>

[[gnu::init_priority(INIT_TASK_MGR)]] CTaskMgr g_task_mgr;

namespace {

constexpr int QUEUE_SLOTS = 64;

bool take_due_tick(CTask& task)
{
    if (task.period <= 0)
        return task.period == 0;
    // The signed difference stays right when the clock wraps.
    const uint32_t now = GetTimeMs();
    if (int32_t(now - task.last_tick) < task.period)
        return false;
    task.last_tick = now;
    return true;
}

} // namespace

int CTask::Clear()
{
    state = TASK_RUNNING;
    enabled = 0;
    return 1;
}

int CTask::Dispatch(const CTMsg* msg)
{
    REQUIRE(msg);
    if (state != TASK_RUNNING)
        return 0;
    return msg->type == TMSG_TICK ? OnTick(msg->param1, msg->param2) : OnMessage(msg->param1, msg->param2);
}

int CTaskMgr::Clear()
{
    msg_queue = nullptr;
    index = nullptr;
    top = capacity = 0;
    return 1;
}

int CTaskMgr::Init(int max_tasks)
{
    Clear();
    index = NewTracedArray<CTask*>(max_tasks, "CTask *");
    REQUIRE(this->index);
    msg_queue = NewTraced<CTMsgQueue>("CTMsgQueue");
    REQUIRE(this->msg_queue);
    capacity = max_tasks;
    return msg_queue->Init(QUEUE_SLOTS);
}

int CTaskMgr::Destroy()
{
    if (!index)
        return 0;
    for (int i = 0; i < top; ++i) {
        index[i]->Destroy();
        DeleteTraced(index[i]);
    }
    DeleteTracedArray(index);
    DeleteTraced(msg_queue);
    return Clear();
}

int CTaskMgr::Add(CTask* task)
{
    REQUIRE(task);
    if (top == capacity)
        return 0;
    index[top++] = task;
    return 1;
}

int CTaskMgr::RemoveAt(int i)
{
    REQUIRE(i >= 0 && i < this->top);
    DeleteTraced(index[i]);
    std::rotate(index + i, index + i + 1, index + top);
    --top;
    return 1;
}

CTask* CTaskMgr::GetAt(int i) const
{
    return i >= 0 && i < top ? index[i] : nullptr;
}

int CTaskMgr::IndexOfId(int id) const
{
    for (int i = 0; i < top; ++i) {
        const CTask* pt = index[i];
        if (!pt) {
            ReportFailedCheck("pt");
            break;
        }
        if (pt->id == id)
            return i;
    }
    return -1;
}

int CTaskMgr::PostMsg(int id, int type, int param1, int param2)
{
    if (!FindById(id))
        return 0;
    CTMsg msg;
    msg.Set(id, type, param1, param2);
    return msg_queue->Push(&msg);
}

int CTaskMgr::HandleMsg(const CTMsg* msg)
{
    REQUIRE(msg);
    const int i = IndexOfId(msg->id);
    CTask* task = GetAt(i);
    if (!task)
        return 0;
    if (msg->type == TMSG_END_TASK) {
        task->state = TASK_ENDED;
        return RemoveAt(i);
    }
    return task->enabled ? task->Dispatch(msg) : 1;
}

int CTaskMgr::TickTasks()
{
    for (int i = 0; i < top; ++i) {
        CTask* pt = index[i];
        REQUIRE(pt);
        if (pt->enabled && take_due_tick(*pt))
            PostMsg(pt->id, TMSG_TICK, pt->period, 0);
    }
    return 1;
}

int CTaskMgr::RunOnce()
{
    REQUIRE(this->index);
    REQUIRE(this->msg_queue);
    TickTasks();
    CTMsg msg;
    for (int count = msg_queue->GetCount(); count > 0 && msg_queue->Pop(&msg); --count) {
        if (msg.type == TMSG_END_PASS)
            return 0;
        HandleMsg(&msg);
    }
    return 1;
}
