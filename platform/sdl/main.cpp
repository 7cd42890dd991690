// The program's entry: opens the desktop and hands over to the application.
#include "platform/module.h"
#include "platform/process.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    std::string problem;
    std::unique_ptr<Desktop> desktop = open_sdl_desktop(problem);
    if (!desktop) {
        std::fprintf(stderr, "%s: %s\n", PRODUCT_NAME, problem.c_str());
        return EXIT_FAILURE;
    }
    attach_desktop(std::move(desktop));

    WCHAR command_line[] = u"";
    const int succeeded = WinMain(GetModuleHandleW(nullptr), nullptr, command_line, SW_SHOW);
    detach_desktop();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
