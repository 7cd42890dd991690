#include "tests/support/headless_fixture.h"

#include <cstdlib>
#include <sys/wait.h>

int HeadlessFixture::run(const std::string& arguments)
{
    const std::string command = "cd '" + folder.path() + "' && " HEADLESS_COMMAND " " + arguments;
    const int status = std::system((command + " >output 2>errors").c_str());
    output = read_text(folder.file("output"));
    errors = read_text(folder.file("errors"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Samples HeadlessFixture::read_sound(std::string_view name, u32 side) const
{
    constexpr size_t HEADER_BYTES = 44;
    const Bytes wav = read_file(folder.file(name));
    Samples samples;
    for (size_t at = HEADER_BYTES; at + 4 <= wav.size(); at += 4)
        samples.push_back(halfword_at(&wav[at + 2 * side]));
    return samples;
}
