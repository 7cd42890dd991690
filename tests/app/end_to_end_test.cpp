// The real executable on a real X display, used as a person would use it. It runs from a copy in a scratch
// folder, because it keeps its settings beside itself.
#include "core/backup.h"
#include "tests/app/probe_view.h"
#include "tests/app/x_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

constexpr u16 WHITE = 0xFFFF;

// Ways through the menus.
const std::string LOAD_ROM = "F1 Return ";
const std::string KEYBOARD_SETTING = "F1 Down Right Return ";
const std::string DISPLAY_SETTING = "F1 Down Right Down Return ";
const std::string SOUND_SETTING = "F1 Down Right Down Down Return ";
const std::string SCREEN_DIRECTION_2 = "F1 Down Down Down Down Right Down Return ";
const std::string HELP = "F2 Return ";
const std::string EXIT = "F1 Up Return";
const std::string OK = "F1";

// The times at which the file was written, one for each version of it that was seen in `length`.
std::vector<Clock::time_point> versions_written(const std::string& path, std::chrono::milliseconds length)
{
    std::vector<Clock::time_point> times;
    const auto end = std::chrono::steady_clock::now() + length;
    for (struct stat last = {}; std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
        // Each version is a new file, renamed onto the old one.
        struct stat info;
        if (stat(path.c_str(), &info) != 0 ||
            (info.st_ino == last.st_ino && info.st_mtim.tv_nsec == last.st_mtim.tv_nsec))
            continue;
        last = info;
        times.push_back(Clock::time_point(std::chrono::duration_cast<Clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec))));
    }
    return times;
}

class EndToEnd : public testing::Test {
protected:
    explicit EndToEnd(POINT screen = {720, 480}) : screen(screen) {}

    void SetUp() override
    {
        fs::copy_file(KESTREL_PROGRAM, home.file("kestrel"));
        for (const char* name : {"first.gba", "second.gba"})
            fs::copy_file(TEST_CARTS "/button_probe.gba", games.file(name));
        setenv("SDL_VIDEODRIVER", "x11", true);
        setenv("SDL_AUDIODRIVER", "disk", true);
        setenv("SDL_DISKAUDIOFILE", home.file("sound.raw").c_str(), true);
        ASSERT_TRUE(display.start(screen));
    }

    void TearDown() override
    {
        if (HasFailure() && kestrel)
            ADD_FAILURE() << "Its output: " << output();
    }

    // Each of `environment`, "NAME=value", is added to the program's environment but not to QEMU's.
    [[nodiscard]] bool launch(const std::vector<std::string>& environment = {})
    {
        // The last run's window must be gone first.
        if (!eventually([this] { return !window_is_visible(); }))
            return false;
        std::vector<std::string> command{ARM_RUNNER};
        const bool emulated = command[0] != "env";
        for (const std::string& variable : environment) {
            if (emulated)
                command.push_back("-E");
            command.push_back(variable);
        }
        command.push_back(home.file("kestrel"));
        kestrel.emplace(command, games.path(), home.file("log"));
        // There is no window manager to hand it the focus.
        return shows_window() && display.xdotool("search --sync --name ^Kestrel$ windowfocus --sync");
    }

    [[nodiscard]] bool type(const std::string& keys) { return display.xdotool("key " + keys); }

    [[nodiscard]] bool sees(const std::function<bool()>& condition)
    {
        return eventually([&] { return condition() || kestrel->has_ended(); }) && !kestrel->has_ended();
    }

    bool window_is_visible() const { return display.pixel_rgb565(screen.x - 2, screen.y / 2) == WHITE; }

    [[nodiscard]] bool shows_window()
    {
        return sees([this] { return window_is_visible(); });
    }

    [[nodiscard]] bool shows_game(u32 keys, u32 score)
    {
        const auto pixel = [this](int x, int y) { return display.pixel_rgb565(x, y); };
        return sees([&] { return ReadProbe(pixel, screen, zoom) == ProbeView{keys, score}; });
    }

    [[nodiscard]] bool pause() { return type("space") && shows_window(); }

    // The usual distance, in samples, between two rising edges of what the device has played; 0 until there
    // are enough of them. Gaps, which a loaded machine may leave, do not change it.
    int period_heard() const
    {
        constexpr size_t ENOUGH = 100;
        constexpr size_t FRAME_BYTES = 4;
        const Bytes sound = file_exists(home.file("sound.raw")) ? read_file(home.file("sound.raw")) : Bytes();
        const auto left = [&](size_t frame) { return s16(halfword_at(&sound[frame * FRAME_BYTES])); };

        std::vector<int> periods;
        for (size_t frame = 1, last_edge = 0; frame < sound.size() / FRAME_BYTES; ++frame) {
            if (left(frame - 1) <= 0 && left(frame) > 0)
                periods.push_back(frame - std::exchange(last_edge, frame));
        }
        std::ranges::sort(periods);
        return periods.size() < ENOUGH ? 0 : periods[periods.size() / 2];
    }

    int saved_score(const char* name) const
    {
        const Bytes saved = read_file(games.file(name));
        return saved.empty() ? -1 : saved[0];
    }

    bool has_setting(const std::string& line) const
    {
        // The first line has no line break before it.
        return ('\n' + read_text(home.file("kestrel.ini"))).find('\n' + line + "\r\n") != std::string::npos;
    }

    std::string output() const { return read_text(home.file("log")); }

    const POINT screen;
    TempDir home;
    TempDir games;
    XDisplay display;
    std::optional<ChildProcess> kestrel;
    int zoom = 1;
};

TEST_F(EndToEnd, ANewUserPlaysChangesTheSettingsAndComesBack)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));

    // Keys, and the pad's A.
    ASSERT_TRUE(display.xdotool("keydown w keydown i") && shows_game(KEY_UP | KEY_B, 0));
    ASSERT_TRUE(display.xdotool("keyup w keyup i key o") && shows_game(0, 1));
    ASSERT_TRUE(display.xdotool("mousemove 660 296 mousedown 1") && shows_game(KEY_A, 2));
    ASSERT_TRUE(display.xdotool("mouseup 1") && shows_game(0, 2));

    // A pause, and a state.
    ASSERT_TRUE(pause());
    ASSERT_TRUE(type("space") && shows_game(0, 2));
    ASSERT_TRUE(type("b o") && shows_game(0, 3));
    ASSERT_TRUE(type("n") && shows_game(0, 2));

    // Up moves to U, the picture fills the window, and the sound comes on.
    ASSERT_TRUE(pause());
    ASSERT_TRUE(type(KEYBOARD_SETTING + "Tab space u " + OK));
    ASSERT_TRUE(type(DISPLAY_SETTING + "Tab Down Down Down " + OK));
    ASSERT_TRUE(type(SOUND_SETTING + "space " + OK));
    zoom = 3;
    ASSERT_TRUE(type("space") && shows_game(0, 2));
    ASSERT_TRUE(display.xdotool("keydown u") && shows_game(KEY_UP, 2));
    ASSERT_TRUE(display.xdotool("keyup u") && sees([this] { return period_heard() != 0; }));
    EXPECT_NEAR(period_heard(), 44100.0 / PROBE_TONE_HZ, 1);
    ASSERT_TRUE(type("o") && shows_game(0, 3));

    // Another cartridge, and the end.
    ASSERT_TRUE(pause());
    ASSERT_TRUE(type(LOAD_ROM + "Down Return") && shows_game(0, 0));
    EXPECT_EQ(saved_score("first.sav"), 3);
    ASSERT_TRUE(type("o") && shows_game(0, 1));
    ASSERT_TRUE(pause() && type(EXIT));
    ASSERT_EQ(kestrel->wait_for_exit_status(), 0);
    EXPECT_EQ(saved_score("second.sav"), 1);
    for (const char* line : {"vk_up=85", "scale=4", "sound_on=1"})
        EXPECT_TRUE(has_setting(line)) << line;

    // The next start has all of it. A signal ends it in mid-game, with nothing lost.
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 3));
    ASSERT_TRUE(display.xdotool("keydown u key o") && shows_game(KEY_UP, 4));
    ASSERT_TRUE(display.xdotool("keyup u") && pause());
    ASSERT_TRUE(type(SOUND_SETTING + "space " + OK + " space") && shows_game(0, 4));
    kestrel->signal(SIGTERM);
    ASSERT_EQ(kestrel->wait_for_exit_status(), 0);
    EXPECT_EQ(saved_score("first.sav"), 4);
    EXPECT_TRUE(has_setting("sound_on=0"));
}

TEST_F(EndToEnd, ASignalKeepsTheSavedGameInTheFileDialogAndWhileTheNextGameStarts)
{
    u32 score = 0;
    for (const char* last_keys : {"Down", "Down Return"}) {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, score));
        ASSERT_TRUE(type("o") && shows_game(0, ++score));
        ASSERT_TRUE(pause() && type(LOAD_ROM + last_keys));
        kestrel->signal(SIGTERM);
        ASSERT_EQ(kestrel->wait_for_exit_status(), 0);
        EXPECT_EQ(saved_score("first.sav"), int(score));
        EXPECT_TRUE(!file_exists(games.file("second.sav")) || saved_score("second.sav") == BACKUP_ERASED);
        EXPECT_FALSE(file_exists(home.file("kestrel.ini"))) << "no setting was changed";
    }
}

TEST_F(EndToEnd, LosingTheDisplayKeepsTheSavedGame)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    ASSERT_TRUE(type("o") && shows_game(0, 1));
    display.stop();
    EXPECT_EQ(kestrel->wait_for_exit_status(), 0);
    EXPECT_EQ(saved_score("first.sav"), 1);
}

TEST_F(EndToEnd, WhatCannotBeWrittenIsReported)
{
    fs::create_directory(home.file("kestrel.ini"));
    ASSERT_TRUE(launch());
    // The setting is written at once, and the failure is shown.
    ASSERT_TRUE(type(SOUND_SETTING + "space " + OK + " Return"));
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    ASSERT_TRUE(type("o") && shows_game(0, 1));
    fs::create_directory(games.file("first.sav"));

    // "Exit" shows two messages. The answer to the second is to stay.
    ASSERT_TRUE(pause() && type(EXIT));
    ASSERT_TRUE(type("Return Return space") && shows_game(0, 1));

    kestrel->signal(SIGTERM);
    EXPECT_EQ(kestrel->wait_for_exit_status(), EXIT_FAILURE);
    EXPECT_NE(output().find(home.file("kestrel.ini")), std::string::npos);
    EXPECT_NE(output().find(games.file("first.sav")), std::string::npos);
}

TEST_F(EndToEnd, WhatTheGameSavedOutlastsAKill)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    // The probe reads its score from the backup memory, and writes it only when A is pressed.
    EXPECT_TRUE(versions_written(games.file("first.sav"), 3s).empty());
    ASSERT_TRUE(type("o") && shows_game(0, 1));
    std::this_thread::sleep_for(2s);
    kestrel->signal(SIGKILL);
    EXPECT_EQ(kestrel->wait_for_exit_status(), -1);
    EXPECT_EQ(read_file(games.file("first.sav")).size(), 32 * KB);
    EXPECT_EQ(saved_score("first.sav"), 1);
}

TEST_F(EndToEnd, AGameThatKeepsSavingIsWrittenEveryFewSecondsAndNoMoreThanOnceASecond)
{
    // With auto-fire, a held A is pressed anew every other frame, and the probe saves each press.
    write_text(home.file("kestrel.ini"), "auto_a=1\r\n");
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    const Clock::time_point held = Clock::now();
    ASSERT_TRUE(display.xdotool("keydown o"));
    const std::vector<Clock::time_point> times = versions_written(games.file("first.sav"), 12s);
    ASSERT_TRUE(display.xdotool("keyup o"));

    // It waits three seconds, and a busy machine may be slow to show the frames in which it looks.
    ASSERT_GE(times.size(), 3u);
    EXPECT_LE(times[0] - held, 5s);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 1s) << i;
        EXPECT_LE(times[i] - times[i - 1], 5s) << i;
    }
    kestrel->signal(SIGKILL);
    EXPECT_EQ(kestrel->wait_for_exit_status(), -1);
    EXPECT_GT(saved_score("first.sav"), 1);
}

TEST_F(EndToEnd, ThePauseKeyHeldWithAnotherKeyStaysPaused)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    ASSERT_TRUE(display.xdotool("keydown space") && shows_window());
    ASSERT_TRUE(display.xdotool("key d"));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(window_is_visible());
    // Had the d resumed the game, this space would pause it again.
    ASSERT_TRUE(display.xdotool("keyup space") && type("space") && shows_game(0, 0));
    ASSERT_TRUE(display.xdotool("keydown w") && shows_game(KEY_UP, 0));
    ASSERT_TRUE(pause() && display.xdotool("keyup w") && type("space") && shows_game(0, 0));
}

TEST_F(EndToEnd, SettingsChangedInTheMenusOutlastAKill)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(type(SCREEN_DIRECTION_2 + SOUND_SETTING + "space " + OK));
    std::this_thread::sleep_for(2s);
    kestrel->signal(SIGKILL);
    EXPECT_EQ(kestrel->wait_for_exit_status(), -1);
    for (const char* line : {"screen_dir=2", "sound_on=1"})
        EXPECT_TRUE(has_setting(line)) << line;
}

TEST_F(EndToEnd, OrdinaryUseReportsNoFailedChecks)
{
    // "Help" finds its page, and then no browser.
    fs::copy_file(SOURCE_TREE "/README.md", home.file("README.md"));
    ASSERT_TRUE(launch({"PATH=" + games.path()}));
    ASSERT_TRUE(type(LOAD_ROM + "F2"));
    ASSERT_TRUE(type(HELP + "Return"));
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    ASSERT_TRUE(pause() && type(LOAD_ROM + "Escape") && type("space") && shows_game(0, 0));
    ASSERT_TRUE(pause() && type(EXIT));
    ASSERT_EQ(kestrel->wait_for_exit_status(), 0);
    EXPECT_EQ(output().find("assertion"), std::string::npos) << output();
    EXPECT_EQ(output().find("error"), std::string::npos) << output();
}

// A handheld with only buttons. The test hands the program a controller of SDL's own, which the program
// cannot tell from a real one.
class Controller : public EndToEnd {
protected:
    [[nodiscard]] bool launch_with_pad()
    {
        fs::copy_file(DEMO_CARTRIDGE, games.file("demo.gba"));
        write_text(pad_script, "");
        // The sanitizer's library must come first of all.
        const std::string preload = std::string(SANITIZED ? "libasan.so.8:" : "") + CONTROLLER_SHIM;
        return launch({"LD_PRELOAD=" + preload, "KESTREL_TEST_PAD_SCRIPT=" + pad_script,
                       "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1"});
    }

    // By SDL's names: "a", "b", "leftshoulder", "dpup", "start" and so on.
    void set(const std::string& button, int value)
    {
        append_text(pad_script, button + ' ' + std::to_string(value) + '\n');
    }

    void push(const std::string& buttons)
    {
        std::istringstream names(buttons);
        for (std::string name; names >> name;) {
            set(name, 1);
            set(name, 0);
        }
    }

    // Held long enough for SDL, which holds back the release of a guide button pressed for less than a
    // quarter of a second, and for the game to see it in a frame.
    void hold(const std::string& button, std::chrono::milliseconds length = 400ms)
    {
        set(button, 1);
        std::this_thread::sleep_for(length);
        set(button, 0);
    }

    // The demo's title has its caption in a dark box near the bottom of the picture, where in flight the
    // landscape shows. This is the share of dark pixels there, with the picture unscaled in the middle.
    double darkness_under_title() const
    {
        int dark = 0, all = 0;
        for (int y = screen.y / 2 + 44; y < screen.y / 2 + 72; y += 2) {
            for (int x = screen.x / 2 - 98; x < screen.x / 2 + 98; x += 2, ++all) {
                const u16 pixel = display.pixel_rgb565(x, y);
                dark += bits(pixel, 11, 5) + bits(pixel, 5, 6) / 2 + bits(pixel, 0, 5) < 20;
            }
        }
        return double(dark) / all;
    }

    const std::string pad_script = home.file("pad");
};

TEST_F(Controller, LoadsTheDemoFromTheFileDialogPlaysItAndExits)
{
    ASSERT_TRUE(launch_with_pad());
    // Menu > Load Rom > demo.gba, the first file in the folder.
    push("leftshoulder b b");
    ASSERT_TRUE(sees([this] { return !window_is_visible() && darkness_under_title() > 0.5; }));

    // Start begins, and the kestrel flies.
    hold("start");
    hold("dpup", 1s);
    hold("b", 1s);
    EXPECT_TRUE(sees([this] { return darkness_under_title() < 0.25; }));

    // The guide button pauses, and Menu > Exit ends it.
    hold("guide");
    ASSERT_TRUE(shows_window());
    push("leftshoulder dpup b");
    EXPECT_EQ(kestrel->wait_for_exit_status(), 0);
}

class SmallScreen : public EndToEnd {
protected:
    SmallScreen() : EndToEnd({320, 240}) {}
};

TEST_F(SmallScreen, TheWindowFitsItAndTheDialogsAndTheGameWorkThere)
{
    ASSERT_TRUE(launch());
    const std::string geometry = display.xdotool_output("search --name ^Kestrel$ getwindowgeometry");
    RECT window = {-1, -1, -1, -1};
    ASSERT_EQ(std::sscanf(geometry.substr(geometry.find("Position:")).c_str(), "Position: %d,%d",
                          &window.left, &window.top),
              2)
        << geometry;
    ASSERT_EQ(std::sscanf(geometry.substr(geometry.find("Geometry:")).c_str(), "Geometry: %dx%d",
                          &window.right, &window.bottom),
              2)
        << geometry;
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, screen.x) << "as wide as the screen";
    EXPECT_EQ(window.bottom, screen.y);

    ASSERT_TRUE(type(KEYBOARD_SETTING + "Tab space u " + OK));
    ASSERT_TRUE(type(LOAD_ROM + "Return") && shows_game(0, 0));
    ASSERT_TRUE(display.xdotool("keydown u") && shows_game(KEY_UP, 0));
    ASSERT_TRUE(display.xdotool("keyup u") && pause() && type(EXIT));
    ASSERT_EQ(kestrel->wait_for_exit_status(), 0);
    EXPECT_TRUE(has_setting("vk_up=85"));
}

// Byte patterns for a text in the encodings that a program may carry it in.
std::vector<std::string> encodings(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == ' ' ? "%20" : std::string(1, c);
    std::vector<std::string> patterns{text, escaped};
    for (int width : {2, 4}) {
        std::string little, big;
        for (char c : text) {
            little += c + std::string(width - 1, '\0');
            big += std::string(width - 1, '\0') + c;
        }
        patterns.insert(patterns.end(), {little, big});
    }
    return patterns;
}

TEST(TheProgram, HoldsNoPathOfTheTreeItWasBuiltIn)
{
    if (SANITIZED)
        GTEST_SKIP() << "The sanitizers' reports name the files that they check by their whole paths.";
    TempDir scratch;
    const std::string stripped = scratch.file("kestrel");
    ASSERT_EQ(ChildProcess({STRIP, "-o", stripped, KESTREL_PROGRAM}, scratch.path(), scratch.file("log"))
                  .wait_for_exit_status(),
              0);
    const Bytes bytes = read_file(stripped);
    const std::string_view program(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_GT(program.size(), 100'000u);
    for (const std::string tree : {SOURCE_TREE, BUILD_TREE}) {
        for (const std::string& pattern : encodings(tree))
            EXPECT_EQ(program.find(pattern), program.npos) << tree << " in " << pattern.size() << " bytes";
    }
}

} // namespace
