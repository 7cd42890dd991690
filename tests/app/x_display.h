// A private X display with other programs running on it, worked with xdotool and watched through its pixels.
#pragma once

#include "platform/types.h"
#include "tests/support/files.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Polls until the condition holds. The limit is only there to end a test that has failed.
bool eventually(const std::function<bool()>& condition);

// Ended with the object, or with this process.
class ChildProcess {
public:
    // Both outputs go to the file `log`.
    ChildProcess(const std::vector<std::string>& command, const std::string& folder, const std::string& log);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void signal(int number) const;
    bool has_ended();
    // -1 when it does not end, or is ended by a signal.
    int wait_for_exit_status();

private:
    pid_t pid;
    std::optional<int> status;
};

class XDisplay {
public:
    // Points DISPLAY at the new display, and returns whether it came up.
    bool start(POINT screen_size);
    void stop() { server.reset(); }

    // The arguments are separated by spaces.
    bool xdotool(const std::string& arguments) const;
    // What it printed; empty when it failed.
    std::string xdotool_output(const std::string& arguments) const;

    u16 pixel_rgb565(int x, int y) const;

private:
    TempDir folder;
    std::optional<ChildProcess> server;
};
