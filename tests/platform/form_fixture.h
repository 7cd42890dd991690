// A main window on the scripted desktop, with a record of the messages that it and its like receive.
#pragma once

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "tests/support/desktop_fixture.h"

using Params = std::vector<WPARAM>;

class FormFixture : public DesktopFixture {
protected:
    FormFixture();
    ~FormFixture() override;

    static HWND create_form(const WCHAR* title);
    static HWND add_menu_bar(HWND owner, HMENU menu);
    HWND add_control(const WCHAR* class_name, const WCHAR* text, DWORD style, WORD id) const;

    // Plays the script, and returns and forgets the wParams of the messages of this kind so far.
    Params received(UINT message);

    void take_screen();
    void show_frame(Pixel colour);

    // A point inside the selected row, or the focused push button, as the screen shows it.
    POINT find_highlight() const;

    static inline std::vector<MSG> log;
    static inline std::function<void(const MSG&)> on_message;

    HWND form;
    IDirectDrawSurface* surface = nullptr;
};
