#include "platform/process.h"

#include "platform/code_page.h"
#include "platform/desktop.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

struct ObjectHandle {};

namespace {

constexpr char OPENER[] = "xdg-open";

ObjectHandle this_process;

// Runs in a child, which forks again and ends: the program then belongs to init, and leaves no zombie here.
// A successful exec closes `failure_pipe`; a failure writes to it.
[[noreturn]] void start_detached(char* const arguments[], int failure_pipe)
{
    const pid_t program = fork();
    if (program == 0) {
        setsid();
        execvp(arguments[0], arguments);
    }
    const char failed = true;
    _exit(program <= 0 && write(failure_pipe, &failed, sizeof failed) > 0 ? EXIT_FAILURE : EXIT_SUCCESS);
}

bool start_program(std::string program, std::string argument)
{
    char* const arguments[] = {program.data(), argument.empty() ? nullptr : argument.data(), nullptr};
    int failure_pipe[2];
    if (pipe2(failure_pipe, O_CLOEXEC) != 0)
        return false;
    const auto [read_end, write_end] = failure_pipe;

    const pid_t child = fork();
    if (child == 0)
        start_detached(arguments, write_end);
    close(write_end);
    char failed;
    const bool started = child > 0 && TEMP_FAILURE_RETRY(read(read_end, &failed, sizeof failed)) == 0;
    close(read_end);
    if (child > 0)
        TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
    return started;
}

} // namespace

HANDLE GetCurrentProcess()
{
    return &this_process;
}

BOOL TerminateProcess(HANDLE process, UINT status)
{
    if (process != &this_process)
        return false;
    // Where there is no window system, this is what gives the display and the keyboard back to the console.
    detach_desktop();
    std::fflush(nullptr);
    _exit(int(status));
}

BOOL CreateProcessW(const WCHAR* program, const WCHAR* command_line, void*, void*, BOOL, DWORD, void*,
                    const WCHAR*, void*, void*)
{
    std::string path = to_utf8(text_or_empty(program));
    std::ranges::replace(path, '\\', '/');
    return start_program(path, to_utf8(text_or_empty(command_line)));
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* request)
{
    if (!request || request->cbSize != sizeof *request || !same_name(text_or_empty(request->lpVerb), u"open"))
        return false;
    const std::string file = to_utf8(text_or_empty(request->lpFile));
    // A name that starts with a dash would be taken for an option.
    return !file.empty() && start_program(OPENER, file.starts_with('-') ? "./" + file : file);
}
