/*
 * Puts a scripted layer between the platform and SDL's dummy desktop. The fixture's input calls
 * append events and conditions to the layer's script, and the platform takes them off as it polls
 * for events. In the other direction, pictures, texts and sound are recorded on their way to the
 * real desktop, and the fixture's queries read those records. The layer is attached in the
 * fixture's constructor and detached in its destructor.
 */
#include "tests/support/desktop_fixture.h"

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <utility>
#include <variant>

namespace {

constexpr DWORD PATIENCE_MS = 60'000;

// When the platform finds no event it first hands out a due WM_PAINT, and redraws only the next time.
constexpr int POLLS_TO_SETTLE = 2;

} // namespace

// The SDL desktop, with scripted events added to its own and a record of what it was given.
class ScriptedDesktop : public Desktop {
public:
    using Condition = std::function<bool()>;

    explicit ScriptedDesktop(std::unique_ptr<Desktop> real) : real(std::move(real)) {}

    Size size() override { return real->size(); }
    std::optional<InputEvent> next_event() override;
    void show(const Pixel* pixels, Size size) override;
    int text_width(std::u16string_view text, Font font) override { return real->text_width(text, font); }
    TextImage render_text(std::u16string_view text, Font font) override;
    std::unique_ptr<Speaker> open_speaker(int sample_rate, int channels) override;

    // Input to hand out, mixed with conditions that hold up whatever stands behind them.
    std::deque<std::variant<InputEvent, Condition>> script;
    // Set anew whenever a step leaves the script; the patience is measured from here.
    DWORD last_progress = timeGetTime();

    std::vector<Pixel> picture;
    Size picture_size = {};
    // The texts of the last picture shown. Those drawn for the next one gather in `texts_drawn`
    // until `show` swaps them in.
    std::vector<std::u16string> texts_shown;
    int frames = 0;

    std::vector<char> sound;
    bool has_speaker = true;

private:
    std::optional<InputEvent> play_script();

    std::unique_ptr<Desktop> real;
    std::vector<std::u16string> texts_drawn;
    int idle_polls = 0;
};

namespace {

// Copies the sound into the desktop's record and passes it on. The record is only borrowed, so the
// desktop must outlive the speaker.
class RecordingSpeaker : public Speaker {
public:
    RecordingSpeaker(std::unique_ptr<Speaker> real, std::vector<char>& record)
        : real(std::move(real)), record(record)
    {
    }

    void queue(std::span<const char> samples) override
    {
        record.insert(record.end(), samples.begin(), samples.end());
        real->queue(samples);
    }

    // The real speaker keeps the time, so the program sees sound being used up at the dummy
    // driver's pace.
    std::uint64_t bytes_played() override { return real->bytes_played(); }

private:
    std::unique_ptr<Speaker> real;
    std::vector<char>& record;
};

} // namespace

std::optional<InputEvent> ScriptedDesktop::next_event()
{
    // Of the dummy window's own events, only a signal and a game controller's keys mean anything: it has no
    // keyboard.
    while (const std::optional<InputEvent> event = real->next_event()) {
        if (event->kind == InputEvent::Signalled || event->kind == InputEvent::KeyDown ||
            event->kind == InputEvent::KeyUp)
            return event;
    }
    // An empty script counts too: a dialog that waits for an answer nobody scripted ends here
    // after a minute.
    if (timeGetTime() - last_progress > PATIENCE_MS) {
        ADD_FAILURE() << "The script is stuck. On the screen: " << testing::PrintToString(texts_shown);
        // Asked to close, the application would end the process with the status of success.
        std::abort();
    }
    return play_script();
}

std::optional<InputEvent> ScriptedDesktop::play_script()
{
    if (script.empty())
        return std::nullopt;
    // Input goes out at once, but a condition lets two polls come back empty and is tried on the
    // third. If it is false, the count starts again.
    if (std::holds_alternative<Condition>(script.front()) && idle_polls++ < POLLS_TO_SETTLE)
        return std::nullopt;
    idle_polls = 0;

    // What a step adds to the script comes before the rest of it.
    auto rest = std::exchange(script, {});
    std::optional<InputEvent> event;
    if (const auto* scripted = std::get_if<InputEvent>(&rest.front()))
        event = *scripted;
    // A condition is called only when the front is no event, as `std::get` would throw on one.
    // While it is false it stays in front and is asked again later.
    if (event || std::get<Condition>(rest.front())()) {
        rest.pop_front();
        last_progress = timeGetTime();
    }
    // If the script was a step and B, and the step injected X and Y, it is now X, Y, B. After a
    // false condition, its additions stand before the condition itself.
    rest.insert(rest.begin(), script.begin(), script.end());
    script = std::move(rest);
    return event;
}

void ScriptedDesktop::show(const Pixel* pixels, Size size)
{
    picture.assign(pixels, pixels + size.width * size.height);
    picture_size = size;
    // Texts count as shown only with the picture they were drawn for, and a picture without any
    // clears the list.
    texts_shown = std::exchange(texts_drawn, {});
    frames++;
    real->show(pixels, size);
}

TextImage ScriptedDesktop::render_text(std::u16string_view text, Font font)
{
    texts_drawn.emplace_back(text);
    return real->render_text(text, font);
}

std::unique_ptr<Speaker> ScriptedDesktop::open_speaker(int sample_rate, int channels)
{
    // A null result tells the program that there is no sound, whether the test unplugged the
    // speaker or SDL could not open one. Speakers opened one after another add to the same record.
    std::unique_ptr<Speaker> speaker = has_speaker ? real->open_speaker(sample_rate, channels) : nullptr;
    return speaker ? std::make_unique<RecordingSpeaker>(std::move(speaker), sound) : nullptr;
}

DesktopFixture::DesktopFixture()
{
    // SDL reads these when it starts, so they must be set before the desktop is opened.
    setenv("SDL_VIDEODRIVER", "dummy", true);
    setenv("SDL_AUDIODRIVER", "dummy", true);
    // The dummy window never has the focus, without which SDL keeps a controller's events back.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", true);
    std::string problem;
    std::unique_ptr<Desktop> real = open_sdl_desktop(problem);
    if (!real) {
        ADD_FAILURE() << problem;
        std::abort();
    }
    auto scripted = std::make_unique<ScriptedDesktop>(std::move(real));
    // The platform takes ownership below. This plain pointer is how the fixture still reaches the
    // script and the records.
    desktop = scripted.get();
    attach_desktop(std::move(scripted));
}

DesktopFixture::~DesktopFixture()
{
    detach_desktop();
}

void DesktopFixture::inject(const InputEvent& event)
{
    desktop->script.push_back(event);
}

void DesktopFixture::press(int key)
{
    inject({.kind = InputEvent::KeyDown, .key = key});
}

void DesktopFixture::release(int key)
{
    inject({.kind = InputEvent::KeyUp, .key = key});
}

void DesktopFixture::tap(int key)
{
    press(key);
    release(key);
}

void DesktopFixture::tap(std::initializer_list<int> keys)
{
    for (int key : keys)
        tap(key);
}

void DesktopFixture::click(POINT point)
{
    inject({.kind = InputEvent::LeftDown, .point = point});
    inject({.kind = InputEvent::LeftUp, .point = point});
}

void DesktopFixture::click(HWND window)
{
    RECT rect;
    EXPECT_TRUE(GetWindowRect(window, &rect));
    // The middle is worked out now, not when the click is played, so a window that the script
    // moves first would be missed. To follow it, call this inside `then`.
    click(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void DesktopFixture::resize(Size size)
{
    inject({.kind = InputEvent::Resized, .size = size});
}

void DesktopFixture::then(std::function<void()> step)
{
    // A condition that always holds runs its step once and leaves the script, and gets the wait
    // for the screen to settle as well.
    wait_until([step = std::move(step)] {
        step();
        return true;
    });
}

void DesktopFixture::wait_until(std::function<bool()> condition)
{
    desktop->script.push_back(std::move(condition));
}

void DesktopFixture::pump()
{
    pump([] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    });
}

void DesktopFixture::pump(const std::function<void()>& pass)
{
    // A pass has to poll the desktop, or the script would never shrink. The last pass handles what
    // the final step set off.
    while (!desktop->script.empty())
        pass();
    pass();
}

Pixel DesktopFixture::pixel(int x, int y) const
{
    // The picture is one run of rows, and `at` checks only its whole length. Keep x below the
    // width, or the pixel comes from another row.
    return desktop->picture.at(y * desktop->picture_size.width + x);
}

bool DesktopFixture::shows(std::u16string_view text) const
{
    // The whole text must match: "Open" is not found in "Open file".
    return std::ranges::count(desktop->texts_shown, text) > 0;
}

std::string DesktopFixture::screen_text() const
{
    std::string all;
    for (const std::u16string& line : desktop->texts_shown)
        all += to_utf8(line) + ' ';
    return all;
}

int DesktopFixture::frames_shown() const
{
    return desktop->frames;
}

const std::vector<char>& DesktopFixture::sound_queued() const
{
    return desktop->sound;
}

void DesktopFixture::unplug_speaker()
{
    // Affects only speakers opened from now on; one already open goes on playing.
    desktop->has_speaker = false;
}
