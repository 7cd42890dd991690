// The start and end of this process, and starting others. A program is started with an argument vector,
// never through a shell, and is not waited for.
#pragma once

#include "platform/types.h"

// The application defines this; it is called once the desktop is open. Non-zero means success.
int WinMain(HINSTANCE instance, HINSTANCE previous, WCHAR* command_line, int show);

HANDLE GetCurrentProcess();
// Ends this process at once with the given status. No destructor runs. Any other handle is refused.
BOOL TerminateProcess(HANDLE process, UINT status);

constexpr DWORD CREATE_NEW_CONSOLE = 0x10;

// `program` is a path, with either separator, and the whole command line is its one argument. Fails when the
// program cannot be started. The other pointers must be null.
BOOL CreateProcessW(const WCHAR* program, const WCHAR* command_line, void* process_attributes,
                    void* thread_attributes, BOOL inherit_handles, DWORD flags, void* environment,
                    const WCHAR* directory, void* startup_info, void* process_info);

constexpr DWORD SEE_MASK_NOCLOSEPROCESS = 0x040;
constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x400;

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    const WCHAR* lpVerb;
    const WCHAR* lpFile;
    const WCHAR* lpParameters;
    const WCHAR* lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    DWORD reserved[6];
};

// The one verb is "open", which hands the file or address to xdg-open.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* request);
