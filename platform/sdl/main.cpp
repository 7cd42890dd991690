// The program's entry: opens the desktop and hands over to the application.
#include "platform/module.h"
#include "platform/process.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>

namespace {

// When the X server goes away, Xlib calls exit() from inside whichever SDL function noticed. The application
// still gets to write its files; shutting SDL down from here would never end.
void close_if_display_was_lost()
{
    if (!attached_desktop())
        return;
    abandon_desktop();
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
}

} // namespace

int main()
{
    std::string problem;
    std::unique_ptr<Desktop> desktop = open_sdl_desktop(problem);
    if (!desktop) {
        std::fprintf(stderr, "%s: %s\n", PRODUCT_NAME, problem.c_str());
        return EXIT_FAILURE;
    }
    attach_desktop(std::move(desktop));
    std::atexit(close_if_display_was_lost);

    WCHAR command_line[] = u"";
    const int succeeded = WinMain(GetModuleHandleW(nullptr), nullptr, command_line, SW_SHOW);
    detach_desktop();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
