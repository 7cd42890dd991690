/*
 * Opens help pages through the main form and checks which program was started with which address.
 * Registry functions defined here answer from two global strings, and small shell scripts in a
 * temporary folder stand in for the browsers, each logging its argument. PATH points to that
 * folder alone during a test, so no program installed on the machine can be started by name. The
 * last test calls FindPage directly on a folder tree of its own.
 */
#include "platform/code_page.h"
#include "platform/registry.h"
#include "tests/app/front_end_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

// The platform's registry is always empty. This one takes its place, and may know a browser.
namespace {

std::u16string browser_key;
std::u16string browser_folder;

} // namespace

LONG RegOpenKeyExW(HKEY, const WCHAR* name, DWORD, DWORD, HKEY* key)
{
    *key = HKEY{1};
    // Only the name held in browser_key exists. The handle is set either way, and RegQueryValueExW
    // ignores it.
    return name == browser_key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegQueryValueExW(HKEY, const WCHAR* name, DWORD*, DWORD*, BYTE* data, DWORD* size)
{
    if (std::u16string_view(name) != u"HOMEPATH")
        return ERROR_FILE_NOT_FOUND;
    *size = (browser_folder.size() + 1) * sizeof(WCHAR);
    // The size is in bytes and includes the closing null: a folder of 10 characters gives 22.
    std::memcpy(data, browser_folder.c_str(), *size);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY)
{
    return ERROR_SUCCESS;
}

namespace {

class WebPages : public FrontEnd {
protected:
    WebPages()
    {
        // The strings are global and outlive a fixture, so each test starts by forgetting the
        // browser of the one before.
        browser_key.clear();
        browser_folder = to_utf16(folder.path());
        install("xdg-open");
        setenv("PATH", folder.path().c_str(), true);
    }

    ~WebPages() override { setenv("PATH", old_path.c_str(), true); }

    // A program that only notes the address it was given.
    void install(const std::string& program)
    {
        // The script names /bin/sh in full and uses only the shell's built-in echo, so it works
        // although PATH holds nothing but the temporary folder.
        write_text(folder.file(program), "#!/bin/sh\necho \"$1\" > '" + folder.file(program) + ".log'\n");
        std::filesystem::permissions(folder.file(program), std::filesystem::perms::owner_all);
    }

    void expect_opened(const std::string& program, std::u16string_view address)
    {
        // The program runs as a process of its own, and the shell creates the log before echo
        // fills it. Comparing the whole line, with the newline echo adds, waits past the moment
        // when the file is still empty.
        wait_until([log = folder.file(program + ".log"), line = to_utf8(address) + '\n'] {
            return file_exists(log) && read_text(log) == line;
        });
    }

    // Initialised before the constructor's body replaces PATH, so it holds the value that the
    // destructor puts back.
    std::string old_path = std::getenv("PATH");
};

constexpr char16_t ADDRESS[] = u"file:///games/kestrel/README.md#playing";

void open_address()
{
    g_main_form.OpenUrl(ADDRESS);
}

TEST_F(WebPages, GoToTheShellWhenNoBrowserIsRegistered)
{
    then(open_address);
    expect_opened("xdg-open", ADDRESS);
    run();
}

TEST_F(WebPages, GoToTheRegisteredBrowser)
{
    browser_key = u"Software\\QUELM9";
    install("QUELM.exe");
    then(open_address);
    expect_opened("QUELM.exe", ADDRESS);
    run();
    // Checked after the script has ended: a registered browser takes the place of the shell's
    // opener and is not started in addition to it.
    EXPECT_FALSE(file_exists(folder.file("xdg-open.log")));
}

TEST_F(WebPages, GoToTheShellWhenTheRegisteredBrowserCannotBeStarted)
{
    // The key is found but no QUELM.exe is installed in its folder, so starting it fails and the
    // address goes on to xdg-open.
    browser_key = u"Software\\QUELM";
    then(open_address);
    expect_opened("xdg-open", ADDRESS);
    run();
}

// The tests run where no page lies beside them, nor two folders up.
TEST_F(WebPages, APageThatIsNotThereOrCannotBeOpenedIsReported)
{
    then([this] { EXPECT_TRUE(shows(PAGE_ELSEWHERE)); });
    choose(g_main_form.mitem_about);
    expect_message("There is no README.md beside Kestrel");
    choose(g_main_form.mitem_help);
    expect_message("There is no README.md beside Kestrel");

    // This was the only program on PATH, and no browser is registered, so nothing is left that
    // could open the address.
    std::filesystem::remove(folder.file("xdg-open"));
    then([this] {
        // Lined up before the call, because OpenPage itself brings up the message.
        expect_message("No browser could be started");
        EXPECT_FALSE(g_main_form.OpenPage(ADDRESS));
    });
    run();
}

TEST(FindPage, LooksBesideTheProgramAndThenAtTheTopOfItsTree)
{
    TempDir tree;
    const std::string program_folder = tree.file("build/my arm");
    std::filesystem::create_directories(program_folder);
    const std::u16string folder = to_utf16(program_folder);
    const std::u16string top = u"file://" + to_utf16(tree.path()) + u"/README.md";

    // No README.md exists in either place yet. The files are added from the outer folder inwards,
    // so each step changes the answer.
    EXPECT_EQ(FindPage(u"README.md", folder), u"");
    write_text(tree.file("README.md"), "# Kestrel");
    // The part from # on is not used in looking for the file, but it is put back on the address.
    EXPECT_EQ(FindPage(u"README.md#playing", folder), top + u"#playing");
    write_text(program_folder + "/README.md", "# Kestrel");
    // Both files exist now and the one beside the program wins. The space in its folder's name is
    // written as %20.
    EXPECT_EQ(FindPage(u"README.md", folder),
              u"file://" + to_utf16(tree.path()) + u"/build/my%20arm/README.md");

    EXPECT_EQ(FindPage(u"https://example.org/a b", folder), u"https://example.org/a b") << "an address stays";
    EXPECT_EQ(FindPage(u"README.md", u""), u"") << "an unknown folder is not the root";
    EXPECT_EQ(FindPage(u"build", to_utf16(tree.path())), u"") << "a folder is no page";
}

} // namespace
