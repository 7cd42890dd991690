// Finds the object behind a top-level window's handle.
#pragma once

#include "platform/types.h"

class CWnd;

class CWndMap {
public:
    static constexpr int CAPACITY = 256;

    CWndMap() { Init(); }
    CWndMap(const CWndMap&) = delete;
    CWndMap& operator=(const CWndMap&) = delete;
    virtual ~CWndMap() { Destroy(); }

    int Clear();
    int Init();
    int Destroy();

    int Add(HWND hwnd, CWnd* object);
    int Remove(HWND hwnd);
    CWnd* Find(HWND hwnd) const;
    int SetTempWnd(CWnd* object);

    // The object whose window is being created. Its first message comes before anyone has seen its handle.
    CWnd* temp_ptr;

private:
    int IndexOf(HWND hwnd) const;

    HWND* hwnds; // a null entry is free
    CWnd** ptrs;
};

extern CWndMap wnd_map;
