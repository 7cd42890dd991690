// Loaded into the real program with LD_PRELOAD, this plugs in a virtual game controller and works it from a
// script: the lines that a test appends to the file named by KESTREL_TEST_PAD_SCRIPT, each a button or an
// axis by SDL's name and its new value ("b 1", "b 0", "leftx -32768"). The lines take effect a little apart,
// as a person's presses would, so that each press and release is an event of its own.
#include "tests/support/virtual_controller.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <utility>

namespace {

using PollEvent = int (*)(SDL_Event*);

constexpr Uint32 GAP_MS = 50;

VirtualController* pad; // it lives as long as the process, which ends without destroying it
FILE* script;
std::string partial_line;
Uint32 last_change;

// A whole line, or false while the test has not finished writing the next one.
bool next_line(std::string& line)
{
    clearerr(script);
    for (int c; (c = std::fgetc(script)) != EOF;) {
        if (c == '\n') {
            line = std::exchange(partial_line, {});
            return true;
        }
        partial_line += char(c);
    }
    return false;
}

void apply(const std::string& line)
{
    char name[32];
    int value;
    if (std::sscanf(line.c_str(), "%31s %d", name, &value) != 2)
        return;
    if (const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
        button != SDL_CONTROLLER_BUTTON_INVALID)
        pad->set(button, value != 0);
    else if (const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name);
             axis != SDL_CONTROLLER_AXIS_INVALID)
        pad->set(axis, Sint16(value));
}

} // namespace

extern "C" int SDL_PollEvent(SDL_Event* event)
{
    static const auto real_poll_event = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    if (!pad && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        const char* path = std::getenv("KESTREL_TEST_PAD_SCRIPT");
        script = path ? std::fopen(path, "r") : nullptr;
        if (script)
            pad = new VirtualController;
    }
    // Presses before the program has taken the controller would be lost.
    const Uint32 now = SDL_GetTicks();
    if (std::string line; pad && pad->is_taken() && now - last_change >= GAP_MS && next_line(line)) {
        apply(line);
        last_change = now;
    }
    return real_poll_event(event);
}
