/*
 * Tests the file dialog and the message box, which both block until they are answered. Keys,
 * clicks and checks are therefore queued first, and the call that opens the box then works through
 * them. The file dialog starts in the working folder, so its fixture moves the process into a
 * temporary folder and back out again. Its ask method returns the chosen path relative to that
 * folder, or the word cancelled.
 */
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "tests/platform/form_fixture.h"
#include "tests/support/files.h"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class FileDialog : public FormFixture {
protected:
    FileDialog() { fs::current_path(folder.path()); }
    // This body runs before the members are destroyed, so the process has left the temporary
    // folder by the time it is removed.
    ~FileDialog() override { fs::current_path(old_working_folder); }

    void add_files(std::initializer_list<std::string> names)
    {
        for (const std::string& name : names) {
            fs::create_directories(fs::path(folder.file(name)).parent_path());
            write_text(folder.file(name), "");
        }
    }

    // The path chosen, relative to the folder.
    std::string ask(DWORD capacity = MAX_PATH)
    {
        std::vector<WCHAR> path(capacity);
        // Filters are counted from 1, so 2 selects the GBA files.
        OPENFILENAMEW request = {sizeof request, form, u"Text\0*.txt\0GBA Rom\0*.gba\0", 2, path.data(),
                                 capacity,       {}};
        if (!GetOpenFileNameW(&request))
            return path[0] ? "cancelled, but written" : "cancelled";
        return fs::path(to_utf8(path.data())).lexically_relative(folder.path());
    }

    const fs::path old_working_folder = fs::current_path();
    TempDir folder;
};

TEST_F(FileDialog, ListsFoldersThenMatchingFilesAndStartsOnTheFirstFile)
{
    add_files({"ポケット é 🎮.gba", "B.GBA", "a.gba", "c.Gba", "a.sav", "gba", "zoo/x", "Attic/x"});
    // A pipe and a link that leads nowhere match the filter by name, but are not files to open and
    // must not be listed.
    mkfifo(folder.file("pipe.gba").c_str(), 0600);
    fs::create_symlink("nowhere", folder.file("broken.gba"));
    then([&] {
        EXPECT_NE(screen_text().find(" .. Attic zoo a.gba B.GBA c.Gba ポケット é 🎮.gba F1 "),
                  std::string::npos)
            << screen_text();
    });
    tap(VK_RETURN);
    EXPECT_EQ(ask(), "a.gba");
    // F1 accepts like Return, here on the last entry.
    tap({VK_END, VK_F1});
    EXPECT_EQ(ask(), "ポケット é 🎮.gba");
    for (int key : {VK_ESCAPE, VK_F2}) {
        tap(key);
        EXPECT_EQ(ask(), "cancelled");
    }
}

TEST_F(FileDialog, GoesDownAndUpAndRemembersTheLastFolderUsed)
{
    add_files({"top.gba", "games/inner.gba"});
    // The highlight starts on top.gba, so Up reaches the folder games. The first Return opens it
    // and the second takes its file.
    tap({VK_UP, VK_RETURN, VK_RETURN});
    EXPECT_EQ(ask(), "games/inner.gba");
    tap(VK_RETURN);
    EXPECT_EQ(ask(), "games/inner.gba");
    // Home and Return go up through the entry "..", and Backspace goes up from anywhere in the
    // list.
    tap({VK_HOME, VK_RETURN, VK_UP, VK_RETURN, VK_BACK, VK_RETURN});
    EXPECT_EQ(ask(), "top.gba");
}

TEST_F(FileDialog, ScrollsByWheelAndScrollBarAndOpensOnASecondClick)
{
    for (int i = 10; i < 60; i++)
        add_files({std::to_string(i) + ".gba"});
    POINT second_row;
    then([&] { second_row = find_highlight(); });
    // Two steps move the list by six rows, so the place where 10.gba was now shows 16.gba. The
    // first click there selects it and the second opens it.
    inject({.kind = InputEvent::Wheel, .wheel_steps = 2});
    then([&] { click(second_row); });
    then([&] { click(second_row); });
    EXPECT_EQ(ask(), "16.gba");

    click(POINT{710, 435});
    then([&] { EXPECT_TRUE(shows(u"59.gba") && !shows(u"10.gba")); });
    resize({240, 240});
    // The smaller screen brings the first file back into view, although the list had been scrolled
    // to its end.
    then([&] { EXPECT_TRUE(shows(u"10.gba")); });
    tap(VK_ESCAPE);
    EXPECT_EQ(ask(), "cancelled");
}

TEST_F(FileDialog, SurvivesAFolderThatCannotBeRead)
{
    add_files({"top.gba", "gone/x"});
    // The folder disappears while the dialog still lists it.
    then([&] { fs::remove_all(folder.file("gone")); });
    tap({VK_UP, VK_RETURN});
    then([&] { EXPECT_TRUE(shows(u"This folder cannot be read.")); });
    // The first Return closes the message, the second takes top.gba in the folder that is still
    // open.
    tap({VK_RETURN, VK_RETURN});
    EXPECT_EQ(ask(), "top.gba");
}

TEST_F(FileDialog, RefusesAPathThatItCannotHandOverWhole)
{
    add_files({"1 fits.gba", "0 spill.gba", "0\xFF.gba"});
    // The list runs "0 spill.gba", "0\xFF.gba", "1 fits.gba". Each round tries one name, closes
    // the message and moves down.
    for (const char* reason : {"too long", "not valid UTF-8"}) {
        tap(VK_RETURN);
        // The lambda runs later, inside ask, so it needs its own copy of reason.
        then([=, this] { EXPECT_NE(screen_text().find(reason), std::string::npos) << screen_text(); });
        tap({VK_RETURN, VK_DOWN});
    }
    tap(VK_RETURN);
    // The buffer holds exactly this path and its zero. "0 spill.gba" is one character longer.
    EXPECT_EQ(ask(folder.file("1 fits.gba").size() + 1), "1 fits.gba");
}

using MessageBox = FormFixture;

TEST_F(MessageBox, AnswersByKey)
{
    const std::tuple<UINT, std::vector<int>, int> cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO, {VK_ESCAPE}, IDNO},
        {MB_YESNO, {VK_TAB, VK_SPACE}, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {VK_LEFT, VK_RETURN}, IDYES},
    };
    for (const auto& [type, keys, answer] : cases) {
        // The key that opened the box may still be held.
        inject({.kind = InputEvent::KeyRepeat, .key = VK_RETURN});
        for (int key : keys)
            tap(key);
        // Had the held Return counted, the Escape case of MB_YESNO would answer IDYES.
        EXPECT_EQ(MessageBoxW(form, u"Sure?", u"Question", type), answer);
    }
}

TEST_F(MessageBox, ShowsAllOfItsTextOnTheSmallestScreenAndAnswersByPointer)
{
    const std::string text =
        "The saved game could not be written, because there is no space left on the device.";
    resize(SMALLEST_SCREEN_SIZE);
    // A click beside the buttons must not answer the box.
    click(POINT{1, 1});
    then([&] {
        EXPECT_NE(screen_text().find(text + " Leave? "), std::string::npos) << screen_text();
        click(find_highlight());
    });
    EXPECT_EQ(MessageBoxW(form, to_utf16(text + "\nLeave?").c_str(), u"Kestrel", MB_YESNO), IDYES);
}

} // namespace
