#include "app/web_addresses.h"
#include "platform/code_page.h"
#include "platform/registry.h"
#include "tests/app/front_end_fixture.h"

#include <cstdlib>
#include <cstring>

// The platform's registry is always empty. This one takes its place, and may know a browser.
namespace {

std::u16string browser_key;
std::u16string browser_folder;

} // namespace

LONG RegOpenKeyExW(HKEY, const WCHAR* name, DWORD, DWORD, HKEY* key)
{
    *key = HKEY{1};
    return name == browser_key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegQueryValueExW(HKEY, const WCHAR* name, DWORD*, DWORD*, BYTE* data, DWORD* size)
{
    if (std::u16string_view(name) != u"HOMEPATH")
        return ERROR_FILE_NOT_FOUND;
    *size = (browser_folder.size() + 1) * sizeof(WCHAR);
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
        browser_key.clear();
        browser_folder = to_utf16(folder.path());
        install("xdg-open");
        setenv("PATH", folder.path().c_str(), true);
    }

    ~WebPages() override { setenv("PATH", old_path.c_str(), true); }

    // A program that only notes the address it was given.
    void install(const std::string& program)
    {
        write_text(folder.file(program), "#!/bin/sh\necho \"$1\" > '" + folder.file(program) + ".log'\n");
        std::filesystem::permissions(folder.file(program), std::filesystem::perms::owner_all);
    }

    void expect_opened(const std::string& program, std::u16string_view address)
    {
        wait_until([log = folder.file(program + ".log"), line = to_utf8(address) + '\n'] {
            return file_exists(log) && read_text(log) == line;
        });
    }

    std::string old_path = std::getenv("PATH");
};

TEST_F(WebPages, GoToTheShellWhenNoBrowserIsRegistered)
{
    choose(g_main_form.mitem_about);
    expect_opened("xdg-open", HOME_PAGE_URL);
    choose(g_main_form.mitem_help);
    expect_opened("xdg-open", PRODUCT_PAGE_URL);
    run();
}

TEST_F(WebPages, GoToTheRegisteredBrowser)
{
    browser_key = u"Software\\QUELM9";
    install("QUELM.exe");
    choose(g_main_form.mitem_about);
    expect_opened("QUELM.exe", HOME_PAGE_URL);
    run();
    EXPECT_FALSE(file_exists(folder.file("xdg-open.log")));
}

TEST_F(WebPages, GoToTheShellWhenTheRegisteredBrowserCannotBeStarted)
{
    browser_key = u"Software\\QUELM";
    choose(g_main_form.mitem_about);
    expect_opened("xdg-open", HOME_PAGE_URL);
    run();
}

} // namespace
