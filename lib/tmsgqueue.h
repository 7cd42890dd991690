// Messages between tasks, and the ring that holds them until they are delivered.
#pragma once

// The types that the task manager knows. Every other type is the tasks' own business.
constexpr int TMSG_END_TASK = 2;
constexpr int TMSG_END_PASS = 3;
constexpr int TMSG_TICK = 4;

class CTMsg {
public:
    CTMsg() { Init(); }
    virtual ~CTMsg() { Destroy(); }

    int Clear() { return Set(0, 0, 0, 0); }
    int Init() { return Clear(); }
    int Destroy() { return Clear(); }

    int Copy(const CTMsg* other);
    int Set(int id, int type, int param1, int param2);

    int id; // of the task it is for
    int type;
    int param1;
    int param2;
};

class CTMsgQueue {
public:
    CTMsgQueue() { Clear(); }
    CTMsgQueue(const CTMsgQueue&) = delete;
    CTMsgQueue& operator=(const CTMsgQueue&) = delete;
    virtual ~CTMsgQueue() { Destroy(); }

    int Clear();
    // One slot always stays free, to tell a full ring from an empty one.
    int Init(int slots);
    int Destroy();

    int IsEmpty() const { return head == tail; }
    int IsFull() const { return GetCount() >= size - 1; }
    int GetCount() const { return tail >= head ? tail - head : size - head + tail; }

    int Push(const CTMsg* node);
    int Pop(CTMsg* node);

private:
    CTMsg* data;
    int head;
    int tail;
    int size;
};
