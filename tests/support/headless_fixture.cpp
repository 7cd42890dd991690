/*
 * Starts the tool through a shell in the scratch folder, waits for it, and keeps its two output
 * streams, its peak memory and its exit status for the test.
 */
#include "tests/support/headless_fixture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int HeadlessFixture::run(const std::string& arguments, const std::string& shell)
{
    // `exec` turns the shell into the tool, so the limits carry over and the usage is the tool's
    // own.
    const std::string command = shell + "\ncd '" + folder.path() + "' && exec " HEADLESS_COMMAND " " +
                                arguments + " >output 2>errors";
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        _exit(127);
    }
    int status = -1;
    rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        ADD_FAILURE() << "no tool was run";
    peak_memory = u64(usage.ru_maxrss) * KB;
    output = read_text(folder.file("output"));
    errors = read_text(folder.file("errors"));
    // A tool killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Samples HeadlessFixture::read_sound(std::string_view name, u32 side) const
{
    constexpr size_t HEADER_BYTES = 44;
    const Bytes wav = read_file(folder.file(name));
    Samples samples;
    // Each step is a left and a right halfword.
    for (size_t at = HEADER_BYTES; at + 4 <= wav.size(); at += 4)
        samples.push_back(halfword_at(&wav[at + 2 * side]));
    return samples;
}
