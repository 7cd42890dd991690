// The whole application in the test's process, played by a script. It starts in a folder that holds the
// button probe twice, as "first.gba" and "second.gba".
#pragma once

#include "app/full_screen.h"
#include "app/gbaconfig.h"
#include "app/mainform.h"
#include "app/screenpad.h"
#include "platform/keyboard.h"
#include "tests/app/probe_view.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/files.h"

#include <filesystem>

class FrontEnd : public DesktopFixture {
protected:
    FrontEnd();
    ~FrontEnd() override;

    // These add to the script.
    void choose(const CMenu* item);
    void open_cartridge(int position_in_folder);
    void start_first_cartridge();
    void pause();
    void resume();
    void touch(ScreenButton button);
    void lift();
    void wait_for_game(u32 keys, u32 score);
    void wait_for_frames(int count);
    // A message box with these words in it, which the key then answers.
    void expect_message(const std::string& words, int key = VK_RETURN);

    // Runs the application until the script has ended.
    void run();

    TempDir folder;

private:
    std::filesystem::path old_folder = std::filesystem::current_path();
};
