/*
 * Gives each test a main window whose procedure records every message, with short ways to make
 * controls, menu bars and a full-screen surface. The log and the on_message callback are static,
 * because a window procedure is a plain function with no object to reach them through. They
 * therefore outlive a test: the constructor empties the log, and the destructor drops the
 * callback. A surface must be taken with take_screen before show_frame can draw on it.
 */
#include "tests/platform/form_fixture.h"

#include "platform/shell.h"
#include "platform/ui/theme.h"

#include <algorithm>

namespace {

constexpr WCHAR FORM_CLASS[] = u"Form";

} // namespace

FormFixture::FormFixture()
{
    WNDCLASSW form_class = {};
    form_class.lpszClassName = FORM_CLASS;
    form_class.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        log.push_back({window, message, wparam, lparam});
        if (on_message)
            on_message({window, message, wparam, lparam});
        // A close request is only recorded. DefWindowProcW would destroy the window, and the test
        // would lose its form.
        return message == WM_CLOSE ? 0 : DefWindowProcW(window, message, wparam, lparam);
    };
    RegisterClassW(&form_class);
    form = create_form(u"main");
    pump();
    // The messages of the form's own creation are dropped, so that a test starts with an empty
    // log.
    log.clear();
}

FormFixture::~FormFixture()
{
    // The callback may refer to locals of a test body that has ended, so it must not hear the
    // messages of the teardown.
    on_message = nullptr;
    if (surface)
        surface->Release();
}

HWND FormFixture::create_form(const WCHAR* title)
{
    return CreateWindowExW(0, FORM_CLASS, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

HWND FormFixture::add_menu_bar(HWND owner, HMENU menu)
{
    SHMENUBARINFO info = {};
    info.cbSize = sizeof info;
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_HMENU;
    info.hMenu = menu;
    SHCreateMenuBar(&info);
    return info.hwndMB;
}

// Controls lie one below the other, in the order of their ids.
HWND FormFixture::add_control(const WCHAR* class_name, const WCHAR* text, DWORD style, WORD id) const
{
    return CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, 20, 40 * id, 200, 30, form,
                           HMENU(UINT_PTR(id)), nullptr, nullptr);
}

Params FormFixture::received(UINT message)
{
    pump();
    Params params;
    // One pass both collects and erases, so the result keeps the order of arrival and messages of
    // other kinds stay in the log.
    std::erase_if(log, [&](const MSG& entry) {
        if (entry.message == message)
            params.push_back(entry.wParam);
        return entry.message == message;
    });
    return params;
}

void FormFixture::take_screen()
{
    IDirectDraw* direct_draw;
    ASSERT_EQ(DirectDrawCreate(nullptr, &direct_draw, nullptr), DD_OK);
    ASSERT_EQ(direct_draw->SetCooperativeLevel(form, DDSCL_FULLSCREEN), DD_OK);
    DDSURFACEDESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(direct_draw->CreateSurface(&description, &surface, nullptr), DD_OK);
    // The surface is used long after this, so it must not depend on the caller's reference to the
    // object that made it.
    direct_draw->Release();
}

void FormFixture::show_frame(Pixel colour)
{
    DDSURFACEDESC locked = {};
    locked.dwSize = sizeof locked;
    ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAITNOTBUSY, nullptr), DD_OK);
    // The pitch is in bytes, so dividing by the bytes of a pixel gives pixels: 480 rows of 1440
    // bytes at 2 bytes each are 345600.
    std::fill_n(static_cast<Pixel*>(locked.lpSurface), locked.dwHeight * locked.lPitch / locked.lXPitch,
                colour);
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
}

POINT FormFixture::find_highlight() const
{
    const int row = theme().row_height;
    for (int y = GetSystemMetrics(SM_CYCAPTION); y + row < GetSystemMetrics(SM_CYSCREEN); y++) {
        for (int x = 0; x + row < GetSystemMetrics(SM_CXSCREEN); x += 4) {
            // Two points a row's height apart must both have the accent colour, so a lone accent
            // pixel does not count. The point returned lies half a row below the first.
            if (pixel(x, y) == ACCENT && pixel(x + row, y + 3) == ACCENT)
                return {x + row, y + row / 2};
        }
    }
    // This does not end the test: the caller goes on with the point (0, 0).
    ADD_FAILURE() << "nothing is highlighted";
    return {};
}
