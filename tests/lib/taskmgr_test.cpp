/*
 * Drives the message queue and the task manager by hand and compares what the tasks were given.
 * Each LoggingTask adds a line to the shared list handled, and run_once makes one pass, then takes
 * and empties that list. A test adds tasks, posts messages and reads the outcome pass by pass.
 */
#include "lib/taskmgr.h"

#include "tests/lib/reports.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int NEVER = -1;
constexpr int PLAIN_MESSAGE = 9;

TEST(MessageQueue, HoldsOneLessThanItsSlotsInOrderAcrossTheWrap)
{
    CTMsgQueue queue;
    CTMsg msg;
    EXPECT_FALSE(queue.Push(&msg)) << "before Init";
    queue.Init(64);
    // The same object is pushed again and again, so the values come back right only if the queue
    // keeps copies. Three rounds move 189 messages through 64 slots, which passes the end of the
    // slots twice.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 64; ++i) {
            msg.Set(i, 1, round, -i);
            ASSERT_EQ(queue.Push(&msg), i < 63);
        }
        for (int i = 0; i < 63; ++i) {
            ASSERT_EQ(queue.GetCount(), 63 - i);
            ASSERT_TRUE(queue.Pop(&msg));
            ASSERT_EQ(std::tuple(msg.id, msg.type, msg.param1, msg.param2), std::tuple(i, 1, round, -i));
        }
        EXPECT_FALSE(queue.Pop(&msg));
    }
}

// What the tasks were given, as "<id> <handler> <param1> <param2>".
Texts handled;

class LoggingTask : public CTask {
public:
    int OnMessage(int param1, int param2) override
    {
        if (on_message)
            on_message();
        return note("message", param1, param2);
    }
    int OnTick(int param1, int param2) override { return note("tick", param1, param2); }

    std::function<void()> on_message;

private:
    int note(const std::string& handler, int param1, int param2)
    {
        handled.push_back(std::to_string(id) + " " + handler + " " + std::to_string(param1) + " " +
                          std::to_string(param2));
        return 1;
    }
};

// The trace is declared before the manager, so it is destroyed after it and still sees what the
// manager frees last.
class Tasks : public testing::Test {
protected:
    Tasks() { manager.Init(4); }

    LoggingTask& add(int id, int period)
    {
        auto* task = NewTraced<LoggingTask>("LoggingTask");
        task->id = id;
        task->period = period;
        task->enabled = 1;
        EXPECT_TRUE(manager.Add(task));
        return *task;
    }

    Texts run_once(int expected_result = 1)
    {
        EXPECT_EQ(manager.RunOnce(), expected_result);
        return std::exchange(handled, {});
    }

    AllocationTrace trace;
    CTaskMgr manager;
};

TEST_F(Tasks, TickWhenTheirPeriodHasPassed)
{
    constexpr int HOUR = 3'600'000;
    const uint32_t now = GetTimeMs();
    add(1, 0);
    add(2, NEVER);
    // Exactly one period ago counts as passed. The tick renews last_tick, so this task is silent
    // in the second pass.
    add(3, HOUR).last_tick = now - HOUR;
    // The difference is signed, so this moment lies an hour ahead and not 49 days back.
    add(4, HOUR).last_tick = now + HOUR;
    EXPECT_EQ(run_once(), (Texts{"1 tick 0 0", "3 tick 3600000 0"}));
    EXPECT_EQ(run_once(), Texts{"1 tick 0 0"});
}

TEST_F(Tasks, GetNothingWhileDisabled)
{
    LoggingTask& task = add(1, 0);
    task.enabled = 0;
    EXPECT_TRUE(manager.PostMsg(1, PLAIN_MESSAGE, 5, 6));
    EXPECT_FALSE(manager.PostMsg(2, PLAIN_MESSAGE, 5, 6));
    // This pass uses up the message without calling a handler, so enabling the task afterwards
    // brings a tick only.
    EXPECT_EQ(run_once(), Texts{});
    task.enabled = 1;
    EXPECT_EQ(run_once(), Texts{"1 tick 0 0"});
}

TEST_F(Tasks, LeaveLaterMessagesToTheNextPass)
{
    add(1, NEVER);
    add(2, NEVER).on_message = [this] { manager.PostMsg(1, PLAIN_MESSAGE, 50, 60); };
    manager.PostMsg(1, PLAIN_MESSAGE, 10, 20);
    manager.PostMsg(1, TMSG_END_PASS, 0, 0);
    manager.PostMsg(2, PLAIN_MESSAGE, 30, 40);
    // Result 0 tells that the end message cut the pass short. The message queued behind it waits
    // for the next pass.
    EXPECT_EQ(run_once(0), Texts{"1 message 10 20"});
    EXPECT_EQ(run_once(), Texts{"2 message 30 40"});
    EXPECT_EQ(run_once(), Texts{"1 message 50 60"});
}

TEST_F(Tasks, AreDeletedWhenTheyEndOrTheManagerDoes)
{
    for (int id = 1; id <= 4; ++id)
        add(id, 0);
    // A refused task stays with the caller. This one lies on the stack, so the manager must not
    // delete it.
    LoggingTask one_too_many;
    EXPECT_FALSE(manager.Add(&one_too_many));

    CTMsg end;
    for (const int id : {4, 2}) {
        end.Set(id, TMSG_END_TASK, 0, 0);
        EXPECT_TRUE(manager.HandleMsg(&end));
        EXPECT_FALSE(manager.HandleMsg(&end));
    }
    // Removing 4 and 2 closes the gap: task 3 moves from index 2 to 1.
    EXPECT_EQ(manager.IndexOfId(3), 1);
    EXPECT_EQ(manager.GetAt(2), nullptr);
    EXPECT_EQ(run_once(), (Texts{"1 tick 0 0", "3 tick 0 0"}));

    DebugLog log;
    EXPECT_FALSE(manager.RemoveAt(2));
    EXPECT_TRUE(manager.Destroy());
    EXPECT_EQ(trace.live_blocks(), 0);
    EXPECT_FALSE(manager.RunOnce());
    EXPECT_EQ(log.failed_checks(), (Texts{"i >= 0 && i < this->top", "this->index"}));
}

} // namespace
