// The main form's web pages: found beside the program, and opened in the registered browser or else by the
// shell.
#include "app/mainform.h"

#include "lib/winmisc.h"
#include "platform/code_page.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/registry.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

// Where the program sits in the tree that it was built in: build/<preset>/kestrel.
constexpr const char* PAGE_FOLDERS[] = {"", "/../.."};

// The file that a page is in: the page without its fragment.
std::u16string_view PageFile(std::u16string_view page)
{
    // Without a '#', find gives npos and the whole page is kept. "help.html#keys" gives
    // "help.html", and "#keys" gives nothing, which FindPage turns down.
    return page.substr(0, page.find(u'#'));
}

// A path as the part of a file address that may hold any byte.
std::u16string EscapedPath(const std::string& path)
{
    constexpr std::string_view KEPT = "/-._~";
    std::string escaped;
    // Unsigned, because isalnum must not be given a negative value, and a sign-extended byte would
    // print as more than two digits.
    for (const unsigned char c : path) {
        // Room for the percent sign, two digits and the terminator: a space becomes %20, and the
        // UTF-8 bytes C3 A9 become %C3%A9.
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", c);
        escaped += std::isalnum(c) || KEPT.find(c) != KEPT.npos ? std::string(1, c) : code;
    }
    return to_utf16(escaped);
}

constexpr const WCHAR* BROWSER_KEYS[] = {
    u"Software\\QUELM", u"Software\\QUELM6", u"Software\\QUELM7", u"Software\\QUELM8", u"Software\\QUELM9",
};
constexpr int READ_ATTEMPTS = 3;

bool ReadHomePath(HKEY key, CTextBuffer& folder)
{
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
        // Set again for each attempt, as the query overwrites it with the size of the value.
        DWORD size = folder.GetMaxSize();
        BYTE* data = reinterpret_cast<BYTE*>(folder.GetRawBuf());
        if (RegQueryValueExW(key, u"HOMEPATH", nullptr, nullptr, data, &size) == ERROR_SUCCESS)
            return true;
    }
    return false;
}

bool FindBrowserFolder(CTextBuffer& folder)
{
    for (const WCHAR* name : BROWSER_KEYS) {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            const bool found = ReadHomePath(key, folder);
            RegCloseKey(key);
            // The first key that opens decides, even if it has no readable path; later names are
            // not tried.
            return found;
        }
    }
    return false;
}

} // namespace

std::u16string FindPage(std::u16string_view page, std::u16string_view program_folder)
{
    // A page that already has a scheme is a full address and is not looked for on disk.
    if (page.find(u"://") != page.npos)
        return std::u16string(page);
    const std::u16string_view file = PageFile(page);
    // Kept apart from the path, where EscapedPath would turn its '#' into %23 and make it part of
    // the file name.
    const std::u16string_view fragment = page.substr(file.size());
    if (program_folder.empty() || file.empty())
        return {};
    for (const char* folder : PAGE_FOLDERS) {
        // The program's own folder comes first, then two levels up: from /k/build/release the
        // second try is /k/build/release/../../help.html, which weakly_canonical shortens to
        // /k/help.html.
        const std::filesystem::path path = to_utf8(program_folder) + folder + '/' + to_utf8(file);
        // With an error code, is_regular_file does not throw, and a path that cannot be examined
        // counts as not found.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return u"file://" + EscapedPath(std::filesystem::weakly_canonical(path, error).string()) +
                   std::u16string(fragment);
    }
    return {};
}

std::u16string CMainForm::PageAddress(const WCHAR* page)
{
    CTextBuffer folder;
    GetExeDir(&folder);
    return FindPage(page, folder.TextW());
}

int CMainForm::OpenPage(const WCHAR* page)
{
    const std::u16string address = PageAddress(page);
    if (address.empty()) {
        Tell("There is no " + to_utf8(PageFile(page)) + " beside Kestrel or in the tree it runs from.\n" +
             to_utf8(PAGE_ELSEWHERE) + ".");
        return 0;
    }
    if (OpenUrl(address.c_str()))
        return 1;
    Tell("No browser could be started for " + to_utf8(address) + ".");
    return 0;
}

int CMainForm::OpenUrl(const WCHAR* url)
{
    // The shell is asked only if the browser was not found or did not start.
    return OpenInBrowser(url) || OpenWithShell(url);
}

int CMainForm::OpenInBrowser(const WCHAR* url)
{
    REQUIRE(url);
    CTextBuffer folder;
    // Most systems have no such browser, and the shell is asked instead.
    if (!FindBrowserFolder(folder))
        return 0;
    const std::u16string program = folder.TextW() + std::u16string(u"\\QUELM.exe");
    return CreateProcessW(program.c_str(), url, nullptr, nullptr, false, CREATE_NEW_CONSOLE, nullptr, nullptr,
                          nullptr, nullptr);
}

int CMainForm::OpenWithShell(const WCHAR* url)
{
    REQUIRE(url);
    SHELLEXECUTEINFO request = {};
    request.cbSize = sizeof request;
    // Keeps the shell from showing an error box of its own; OpenPage tells the user instead.
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    request.lpVerb = u"open";
    request.lpFile = url;
    request.nShow = SW_SHOW;
    request.hInstApp = GetModuleHandleW(nullptr);
    return ShellExecuteEx(&request);
}
