// The base of every window and control. A window is made in two steps: PrepareCreate fills a creation record
// with defaults, the owner adjusts it, and Create or CreateChild makes the window. A top-level window's
// messages reach the virtual handlers; a control's go to its system class, which notifies the owner.
#pragma once

#include "platform/window.h"

// The class of all our own windows.
inline constexpr WCHAR DEF_WND_CLASS[] = u"DEF_WND_CLASS";

constexpr UINT WM_USER_101 = WM_USER + 101;

struct WndCreate {
    const WCHAR* title = nullptr;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = WS_VISIBLE;
    DWORD ex_style = 0;
    const WCHAR* class_name = DEF_WND_CLASS;
    HWND parent = nullptr;
    HINSTANCE instance = nullptr;
    int id = 0;
};

class CWnd {
public:
    CWnd() { Clear(); }
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() { Destroy(); }

    // Once, before the first window is created. Returns the class atom.
    static int RegisterWndClass();
    // Numbers windows and menus alike, so a command id is unique but never a constant.
    static int NextCtrlId();

    int Clear();
    int PrepareCreate();
    int SetParentHwnd(HWND parent);
    // A top-level window, whatever its parent. OnCreate runs inside.
    int Create();
    int CreateChild(const WCHAR* class_name);
    // Posts WM_CLOSE.
    int Close();
    int Destroy();

    // Calls the message's handler and then the default procedure, except that WM_CLOSE does only what OnClose
    // does. No handler is called while OnCreate or OnClose runs.
    virtual LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual int OnClose(WPARAM, LPARAM) { return Destroy(); }
    virtual int OnPaint(WPARAM, LPARAM);
    virtual int OnCreate(WPARAM, LPARAM) { return 1; }
    virtual int OnSize(WPARAM, LPARAM) { return 1; }
    virtual int OnCommand(WPARAM, LPARAM) { return 1; }
    virtual int OnNotify(WPARAM, LPARAM) { return 1; }
    virtual int OnLButtonDown(WPARAM, LPARAM) { return 1; }
    virtual int OnLButtonUp(WPARAM, LPARAM) { return 1; }
    virtual int OnRButtonDown(WPARAM, LPARAM) { return 1; }
    virtual int OnRButtonUp(WPARAM, LPARAM) { return 1; }
    virtual int OnScroll(WPARAM, LPARAM) { return 1; }
    virtual int OnMouseMove(WPARAM, LPARAM) { return 1; }
    virtual int OnChar(WPARAM, LPARAM) { return 1; }
    virtual int OnKeyDown(WPARAM, LPARAM) { return 1; }
    virtual int OnKeyUp(WPARAM, LPARAM) { return 1; }
    virtual int OnWindowPosChanged(WPARAM, LPARAM) { return 1; }
    virtual int OnUser101(WPARAM, LPARAM) { return 1; }

    // Before creation the caller keeps the text alive.
    int SetText(const WCHAR* text);
    // For a created window. The text is cut at 2047 units.
    int SetTextFormat(const WCHAR* format, ...);
    // Returns the units copied, without the terminator.
    int GetText(WCHAR* buffer, int max_units) const;
    DWORD GetStyle() const;
    int SetStyle(DWORD style);
    int AddStyle(DWORD bits) { return SetStyle(GetStyle() | bits); }
    int SetStockFont(int index);

    // The two halves of a WM_COMMAND's first parameter.
    int IsCommandFrom(WPARAM wparam) const { return LOWORD(wparam) == id; }
    static int GetNotifyCode(WPARAM wparam) { return HIWORD(wparam); }

    // A form lays its children out in a fixed reference frame, which is stretched over its client area.
    int SetRefSize(int width, int height);
    int ScaleRect(RECT* vr) const;
    int PlaceChild(CWnd* child, int x, int y, int width, int height) const;

    // Moves the focus along `tab_list` for Tab and the arrows. Returns 1 when it has used up the message.
    int NavigateKeys(const HWND* tab_list, int count, const MSG* msg) const;
    static int IsPushButton(HWND window);
    static int IsMultiLineEdit(HWND window);
    static int IsSingleLineEdit(HWND window);
    static int IsListBox(HWND window);
    static int IsListView(HWND window);
    static int IsComboBox(HWND window);
    static int IsWindowDisabled(HWND window);

    int id;
    HWND hwnd;
    WndCreate* wnd_create;

private:
    enum class MsgState { Normal, Creating, Closing };

    int CreateFromRecord(HWND parent, HMENU child_id);
    void CallHandler(UINT message, WPARAM wparam, LPARAM lparam);

    int ref_width;
    int ref_height;
    MsgState msg_state;
};

// The procedure of DEF_WND_CLASS: hands each message to the window's object.
LRESULT GlobalWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
