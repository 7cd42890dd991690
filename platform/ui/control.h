// What the system window classes have in common, and how a window of each is made.
#pragma once

#include "platform/ui/look.h"
#include "platform/ui/window_tree.h"

class Control : public Window {
public:
    LRESULT receive(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    // Only an enabled control gets these. A press takes the focus first.
    virtual void on_key(int) {}
    virtual void on_press(POINT) {}
    virtual void on_release(POINT) {}

    ControlState state() const;
    void notify_parent(WORD code) const;
};

std::shared_ptr<Window> make_button();
std::shared_ptr<Window> make_static_text();
std::shared_ptr<Window> make_edit_box();
std::shared_ptr<Window> make_combo_box();
