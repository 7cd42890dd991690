// Things that float above the windows and take all input while they are open: menus, drop-down lists,
// the file dialog and the message box.
#pragma once

#include "platform/ui/canvas.h"

class Popup {
public:
    virtual ~Popup() = default;

    virtual void draw(Canvas& canvas) const = 0;
    virtual void handle(const InputEvent& event) = 0;
    // What hangs on a control or on the menu bar has lost its place.
    virtual void screen_resized() { close(); }

    void close();
};

void open_popup(std::shared_ptr<Popup> popup);
// Opens it and works it until it closes, or until the program is asked to close.
void run_popup(const std::shared_ptr<Popup>& popup);

std::shared_ptr<Popup> top_popup();
void draw_popups(Canvas& canvas);
void fit_popups_to_screen();
void close_all_popups();
