#include "lib/wndmap.h"

#include "lib/diag.h"
#include "lib/init_order.h"

[[gnu::init_priority(INIT_WND_MAP)]] CWndMap wnd_map;

int CWndMap::Clear()
{
    hwnds = nullptr;
    ptrs = nullptr;
    temp_ptr = nullptr;
    return 1;
}

int CWndMap::Init()
{
    Clear();
    hwnds = NewTracedArray<HWND>(CAPACITY, "HWND");
    REQUIRE(this->hwnds);
    ptrs = NewTracedArray<CWnd*>(CAPACITY, "void *");
    REQUIRE(this->ptrs);
    return 1;
}

int CWndMap::Destroy()
{
    DeleteTracedArray(hwnds);
    DeleteTracedArray(ptrs);
    return Clear();
}

int CWndMap::IndexOf(HWND hwnd) const
{
    if (!ptrs)
        return -1;
    for (int i = 0; i < CAPACITY; ++i) {
        if (hwnds[i] == hwnd)
            return i;
    }
    return -1;
}

int CWndMap::Add(HWND hwnd, CWnd* object)
{
    const int i = IndexOf(nullptr);
    if (!hwnd || i < 0)
        return 0;
    hwnds[i] = hwnd;
    ptrs[i] = object;
    return 1;
}

int CWndMap::Remove(HWND hwnd)
{
    const int i = IndexOf(hwnd);
    if (!hwnd || i < 0)
        return 0;
    hwnds[i] = nullptr;
    ptrs[i] = nullptr;
    return 1;
}

CWnd* CWndMap::Find(HWND hwnd) const
{
    const int i = IndexOf(hwnd);
    return i < 0 ? nullptr : ptrs[i];
}

int CWndMap::SetTempWnd(CWnd* object)
{
    temp_ptr = object;
    return 1;
}
