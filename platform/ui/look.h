// The pieces that controls, menus and dialogs are drawn from, so that they all look alike.
#pragma once

#include "platform/ui/canvas.h"

enum class ControlState { Normal, Focused, Pressed, Disabled };
enum class Icon { Tick, ChevronDown, ChevronRight, ArrowUp };
enum class SoftKey { Left, Right };

Pixel ink_for(ControlState state);

// In the middle of the box.
void draw_icon(Canvas& canvas, Box box, Icon icon, Pixel colour);

// The outlined box of an edit control, a combo box or a check box.
void draw_field(Canvas& canvas, Box box, ControlState state);
void draw_push_button(Canvas& canvas, Box box, std::u16string_view text, ControlState state);

// What floats above the window: a menu, a drop-down list or a message box.
void draw_card(Canvas& canvas, Box box);
// Marks a row of a menu or list when it is the selected one. Returns the colour for its text.
Pixel draw_row(Canvas& canvas, Box box, bool selected);

Box caption_box();
void draw_caption(Canvas& canvas, std::u16string_view text);

Box menu_bar_box();
Box soft_key_box(SoftKey key);
void draw_soft_key(Canvas& canvas, SoftKey key, std::u16string_view text, bool open = false);

// The soft key that an event presses, by its key or by a click.
std::optional<SoftKey> soft_key_pressed(const InputEvent& event);
