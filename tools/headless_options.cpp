/*
 * Turns the command line into `HeadlessOptions`. `parse_options` pairs each word that starts with
 * a dash with the word after it, and `parse_option` finds the name in a table and calls the parser
 * listed there. Problems come back as text, and the first one ends the parsing, with the options
 * before it already stored.
 */
#include "tools/headless_options.h"

#include "core/hardware.h"

#include <charconv>
#include <optional>
#include <ranges>
#include <string_view>

const char HEADLESS_USAGE[] = R"(usage: kestrel-headless CART --frames N [option]...
  --frames N             run N frames, as fast as they go
  --keys FRAME:MASK,...  from that frame on (the first is 0), hold these buttons:
                         A 1, B 2, Select 4, Start 8, Right 0x10, Left 0x20,
                         Up 0x40, Down 0x80, R 0x100, L 0x200
  --picture F.ppm        keep the last frame
  --sound F.wav          keep the sound
  --load-state F         load a state at the end of the first frame
  --save-state F         save a state at the end of the last frame
Exit status: 0; 2 for bad arguments or a file that cannot be used; 3 after a bad jump.
)";

namespace {

// Decimal, or hexadecimal after 0x.
std::optional<u32> parse_number(std::string_view text)
{
    // `from_chars` does not accept the prefix itself, so it is cut off here.
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    if (hexadecimal)
        text.remove_prefix(2);

    u32 number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, hexadecimal ? 16 : 10);
    // The whole text must be used up: "12x" stops early, "0x" leaves no digits and 4294967296 does
    // not fit, so each of them is refused.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

bool parse_frames(std::string_view text, HeadlessOptions& options)
{
    // Text that is not a number becomes 0, which is refused just like a real 0.
    options.frames = parse_number(text).value_or(0);
    return options.frames > 0;
}

bool parse_keys(std::string_view text, HeadlessOptions& options)
{
    // For example, "0:1,0x10:0" holds A in frames 0 to 15 and lets go from frame 16. An empty
    // part, as after a trailing comma, has no colon and is refused.
    for (const auto part : std::views::split(text, ',')) {
        const std::string_view entry(part.begin(), part.end());
        const size_t colon = entry.find(':');
        if (colon == entry.npos)
            return false;
        const std::optional<u32> frame = parse_number(entry.substr(0, colon));
        const std::optional<u32> keys = parse_number(entry.substr(colon + 1));
        if (!frame || !keys || *keys > KEY_ALL)
            return false;
        // A later entry for the same frame replaces the earlier one, and a second `--keys` adds to
        // the first.
        options.keys_from_frame[*frame] = *keys;
    }
    return true;
}

// The member is a template argument, so each path option gets a plain function that fits the
// table's pointer.
template <std::string HeadlessOptions::*path>
bool parse_path(std::string_view text, HeadlessOptions& options)
{
    options.*path = text;
    return true;
}

struct Option {
    std::string_view name;
    // Completes the message, as in "--frames needs a number above 0".
    const char* wants;
    bool (*parse)(std::string_view text, HeadlessOptions& options);
};

constexpr Option OPTIONS[] = {
    {"--frames", "a number above 0", parse_frames},
    {"--keys", "FRAME:MASK,... with masks up to 0x3FF", parse_keys},
    {"--picture", "a file name", parse_path<&HeadlessOptions::picture>},
    {"--sound", "a file name", parse_path<&HeadlessOptions::sound>},
    {"--load-state", "a file name", parse_path<&HeadlessOptions::load_state>},
    {"--save-state", "a file name", parse_path<&HeadlessOptions::save_state>},
};

std::string parse_option(std::string_view name, std::string_view value, HeadlessOptions& options)
{
    for (const Option& option : OPTIONS) {
        if (option.name != name)
            continue;
        // An option at the very end of the line arrives with an empty value and is refused here,
        // before its parser sees it.
        if (value.empty() || !option.parse(value, options))
            return std::string(name) + " needs " + option.wants;
        return {};
    }
    return "unknown option " + std::string(name);
}

} // namespace

std::string parse_options(std::span<char* const> arguments, HeadlessOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument.starts_with('-')) {
            // The next word is the value whatever it looks like, even when it starts with a dash
            // itself. The index moves past it, so it is not taken for an option or the cartridge.
            const std::string_view value = ++i < arguments.size() ? arguments[i] : "";
            if (std::string problem = parse_option(argument, value, options); !problem.empty())
                return problem;
        } else if (options.cartridge.empty()) {
            options.cartridge = argument;
        } else {
            return "more than one cartridge is named";
        }
    }
    // What is required is checked after the walk, so the arguments may come in any order.
    if (options.cartridge.empty())
        return "no cartridge is named";
    if (options.frames == 0)
        return "--frames is missing";
    return {};
}
