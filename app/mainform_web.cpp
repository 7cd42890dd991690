// The main form's web pages: opened in the registered browser, or else by the shell.
#include "app/mainform.h"

#include "platform/module.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace {

constexpr const WCHAR* BROWSER_KEYS[] = {
    u"Software\\QUELM", u"Software\\QUELM6", u"Software\\QUELM7", u"Software\\QUELM8", u"Software\\QUELM9",
};
constexpr int READ_ATTEMPTS = 3;

bool ReadHomePath(HKEY key, CTextBuffer& folder)
{
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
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
            return found;
        }
    }
    return false;
}

} // namespace

int CMainForm::OpenUrl(const WCHAR* url)
{
    return OpenInBrowser(url) || OpenWithShell(url);
}

int CMainForm::OpenInBrowser(const WCHAR* url)
{
    REQUIRE(url);
    CTextBuffer folder;
    const bool find = FindBrowserFolder(folder);
    REQUIRE(find);
    const std::u16string program = folder.TextW() + std::u16string(u"\\QUELM.exe");
    return CreateProcessW(program.c_str(), url, nullptr, nullptr, false, CREATE_NEW_CONSOLE, nullptr, nullptr,
                          nullptr, nullptr);
}

int CMainForm::OpenWithShell(const WCHAR* url)
{
    REQUIRE(url);
    SHELLEXECUTEINFO request = {};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    request.lpVerb = u"open";
    request.lpFile = url;
    request.nShow = SW_SHOW;
    request.hInstApp = GetModuleHandleW(nullptr);
    return ShellExecuteEx(&request);
}
