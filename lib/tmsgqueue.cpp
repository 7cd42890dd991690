#include "lib/tmsgqueue.h"

#include "lib/diag.h"

int CTMsg::Copy(const CTMsg* other)
{
    REQUIRE(other);
    return Set(other->id, other->type, other->param1, other->param2);
}

int CTMsg::Set(int id, int type, int param1, int param2)
{
    this->id = id;
    this->type = type;
    this->param1 = param1;
    this->param2 = param2;
    return 1;
}

int CTMsgQueue::Clear()
{
    data = nullptr;
    head = tail = size = 0;
    return 1;
}

int CTMsgQueue::Init(int slots)
{
    Clear();
    data = NewTracedArray<CTMsg>(slots, "CTMsg");
    REQUIRE(this->data);
    size = slots;
    return 1;
}

int CTMsgQueue::Destroy()
{
    DeleteTracedArray(data);
    return Clear();
}

int CTMsgQueue::Push(const CTMsg* node)
{
    REQUIRE(node);
    if (IsFull())
        return 0;
    data[tail].Copy(node);
    tail = (tail + 1) % size;
    return 1;
}

int CTMsgQueue::Pop(CTMsg* node)
{
    REQUIRE(node);
    if (IsEmpty())
        return 0;
    node->Copy(&data[head]);
    data[head].Clear();
    head = (head + 1) % size;
    return 1;
}
