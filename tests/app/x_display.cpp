/*
 * Runs an Xvfb server in a temporary folder, drives it with xdotool and reads pixels from the
 * screen file that the server keeps there. start() must come first, because it sets DISPLAY for
 * this whole process and the xdotool children inherit it through fork. Both programs run as a
 * ChildProcess whose output goes to a log, and results come back through those logs: the display's
 * number from one, xdotool's answer from the other. Waiting is done by polling through
 * eventually().
 */
#include "tests/app/x_display.h"

#include <chrono>
#include <csignal>
#include <endian.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

// The condition is tested before the clock, so it runs at least once and may do work of its own,
// as has_ended() does when it collects the exit status.
bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& folder,
                           const std::string& log)
{
    std::vector<char*> arguments;
    for (const std::string& word : command)
        arguments.push_back(const_cast<char*>(word.c_str()));
    // execvp finds the end of the arguments by this null. The other pointers borrow from
    // `command`, which outlives the fork.
    arguments.push_back(nullptr);

    // The flag closes this descriptor in the child at exec; the copies that dup2 makes do not
    // inherit the flag, so the outputs stay open.
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        if (chdir(folder.c_str()) == 0)
            execvp(arguments[0], arguments.data());
        // Reached only if chdir or execvp failed. Unlike exit, _exit does not flush the stream
        // buffers copied from the parent or run its exit handlers.
        _exit(EXIT_FAILURE);
    }
    close(output);
    // A failed fork counts as ended. Otherwise signal() would call kill with -1, which addresses
    // every process it may signal.
    if (pid < 0)
        status = -1;
}

ChildProcess::~ChildProcess()
{
    // An X server that is asked to end removes its socket.
    signal(SIGTERM);
    if (!eventually([this] { return has_ended(); }))
        signal(SIGKILL);
}

void ChildProcess::signal(int number) const
{
    // Once waitpid has collected the child, the system may give its number to another process.
    if (!status)
        kill(pid, number);
}

bool ChildProcess::has_ended()
{
    // waitpid returns 0 while the child runs, and can collect it only once, so the result is kept
    // in `status`.
    if (int result; !status && waitpid(pid, &result, WNOHANG) == pid)
        status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return status.has_value();
}

int ChildProcess::wait_for_exit_status()
{
    return eventually([this] { return has_ended(); }) ? *status : -1;
}

bool XDisplay::start(POINT screen_size)
{
    const std::string geometry = std::to_string(screen_size.x) + 'x' + std::to_string(screen_size.y) + "x16";
    const std::string log = folder.file("server.log");
    // Without "-r", a key would repeat when a loaded machine is late with its release.
    server.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", geometry, "-fbdir",
                                            folder.path(), "-nolisten", "tcp", "-noreset", "-nocursor", "-r"},
                   folder.path(), log);

    // The display's number is the one line of the log that has only digits.
    return eventually([&] {
               std::istringstream lines(read_text(log));
               // A last line without its newline sets eof and is not used: the server may have
               // written only "12" of "123" so far.
               for (std::string line; std::getline(lines, line) && !lines.eof();) {
                   if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                       return setenv("DISPLAY", (':' + line).c_str(), true) == 0;
               }
               // A server that died ends the wait at once; the test after the wait turns that into
               // a failure.
               return server->has_ended();
           }) &&
           !server->has_ended();
}

bool XDisplay::xdotool(const std::string& arguments) const
{
    std::istringstream words("xdotool " + arguments);
    const std::vector<std::string> command{std::istream_iterator<std::string>(words), {}};
    return ChildProcess(command, folder.path(), folder.file("xdotool.log")).wait_for_exit_status() == 0;
}

std::string XDisplay::xdotool_output(const std::string& arguments) const
{
    return xdotool(arguments) ? read_text(folder.file("xdotool.log")) : "";
}

u16 XDisplay::pixel_rgb565(int x, int y) const
{
    // The server keeps its screen in a file: a header of big-endian words, a colour table, and the rows.
    enum { HEADER_BYTES = 0, ROW_BYTES = 12, COLOURS = 19, WORDS };
    constexpr u32 COLOUR_BYTES = 12;

    std::ifstream screen(folder.file("Xvfb_screen0"), std::ios::binary);
    u32 header[WORDS] = {};
    screen.read(reinterpret_cast<char*>(header), sizeof header);
    // With a header of 160 bytes and 256 colours the rows begin at 160 + 256 * 12 = 3232. In rows
    // of 1280 bytes, pixel (3, 2) is then at 3232 + 2 * 1280 + 3 * 2 = 5798.
    const u32 rows = be32toh(header[HEADER_BYTES]) + be32toh(header[COLOURS]) * COLOUR_BYTES;

    // Stays 0 if the file cannot be opened or the place lies beyond its end.
    u16 pixel = 0;
    screen.seekg(rows + y * be32toh(header[ROW_BYTES]) + x * sizeof pixel);
    screen.read(reinterpret_cast<char*>(&pixel), sizeof pixel);
    return pixel;
}
