// A fixture that runs the platform on SDL's dummy drivers, with a script in place of the person.
//
// The input calls only add to the script. It plays while messages are pumped: by `pump`, by the program's own
// loops, or inside a file dialog or message box. So script the answer first, then open the dialog.
#pragma once

#include "platform/desktop.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class ScriptedDesktop;

class DesktopFixture : public testing::Test {
protected:
    DesktopFixture();
    ~DesktopFixture() override;

    void inject(const InputEvent& event);
    void press(int key);
    void release(int key);
    void tap(int key);
    void tap(std::initializer_list<int> keys);
    void click(POINT point);
    void click(HWND window); // in its middle, as it lies now
    void resize(Size size);
    // Runs once all the input before it has been handled and the screen shows the result.
    void then(std::function<void()> step);
    // Holds up the rest of the script. If it is stuck for long, the tests fail and end.
    void wait_until(std::function<bool()> condition);

    // Dispatches messages until the script has ended and the queue is empty. `pass` stands in for the plain
    // loop of PeekMessageW, TranslateMessage and DispatchMessageW.
    void pump();
    void pump(const std::function<void()>& pass);

    // What the screen shows. A text counts only when it was drawn whole, on one line.
    Pixel pixel(int x, int y) const;
    bool shows(std::u16string_view text) const;
    // Every line of text on the screen, back to front, in UTF-8 and with a space after each.
    std::string screen_text() const;
    int frames_shown() const;

    // Every byte queued for playing so far.
    const std::vector<char>& sound_queued() const;
    void unplug_speaker();

private:
    ScriptedDesktop* desktop;
};
