// The menu bar: a window along the bottom of the screen, whose two entries are the soft keys.
#pragma once

#include "platform/ui/window_tree.h"

std::shared_ptr<Window> make_menu_bar(HMENU menu);

// When the event presses a soft key of the bar that is showing, opens that entry's menu or posts its command.
bool menu_bar_takes(const InputEvent& event);
