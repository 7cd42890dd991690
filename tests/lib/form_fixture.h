// A top-level window on the scripted desktop, to put controls and menus on.
#pragma once

#include "lib/comnctls.h"
#include "tests/lib/reports.h"
#include "tests/support/desktop_fixture.h"

#include <array>
#include <memory>

class CommandForm : public CWnd {
public:
    int OnCommand(WPARAM wparam, LPARAM) override
    {
        commands.push_back(wparam);
        return 1;
    }

    std::vector<WPARAM> commands;
};

class FormFixture : public DesktopFixture {
protected:
    FormFixture()
    {
        CWnd::RegisterWndClass();
        form.PrepareCreate();
        form.Create();
    }

    // Each control goes below the one before.
    template <class Control>
    Control& add(const WCHAR* label = nullptr, DWORD style = 0)
    {
        Control* control = NewControl<Control>(form, label, style);
        form.PlaceChild(control, 10, 30 * controls.size(), 200, 26);
        controls.emplace_back(control);
        return *control;
    }

    DebugLog log;
    CommandForm form;
    std::vector<std::unique_ptr<CWnd>> controls;
};

// Left, top, right and bottom, in a form that a failed test can print.
using Edges = std::array<int, 4>;

inline Edges edges_of(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

inline RECT screen_rect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}
