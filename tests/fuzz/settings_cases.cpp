// Hostile settings files, read by the front end, shown in its dialogs and played with.
#include "app/wndkbsetup.h"
#include "app/wndsoundsetting.h"
#include "app/wndvideosetting.h"
#include "lib/mem.h"
#include "tests/app/front_end_fixture.h"
#include "tests/fuzz/driver.h"
#include "tests/fuzz/values.h"

#include <sstream>

namespace {

using namespace std::string_literals;

std::string hostile_value(Dice& dice)
{
    switch (dice.below(8)) {
    case 0: return std::to_string(s32(hostile_word(dice)));
    case 1:
        return dice.pick({"", "-", "2147483647", "-2147483648", "4294967296", "%s%n%d", "0x10", " 2 = 3"});
    case 2: return std::string(dice.magnitude(13), dice.pick({'9', ' ', '=', '\xE4'}));
    case 3: return std::to_string(dice.below(300));
    // The cast comes before the subtraction, so a roll of 0 gives -1 and not 4294967295. The
    // values run from -1 to 5.
    default: return std::to_string(int(dice.below(7)) - 1);
    }
}

// The file as the program writes it, with other values and line ends; then perhaps damaged as well.
Bytes hostile_settings(Dice& dice)
{
    CTextBuffer defaults;
    CGbaConfig().Save(&defaults);
    std::istringstream lines(std::string(defaults.GetRawBuf(), defaults.GetSize()));

    std::string text;
    for (std::string line; std::getline(lines, line);) {
        // A line without '=' loses all its text: find returns npos, and npos + 1 is 0.
        text += dice.one_in(4) ? line : line.substr(0, line.find('=') + 1) + hostile_value(dice);
        // The s suffix keeps the length, so the third choice is one zero character; as a plain
        // literal it would count as empty.
        text += dice.one_in(16) ? dice.pick({""s, "\r"s, "\0"s, "\n\n"s}) : "\r\n";
    }

    Bytes bytes(text.begin(), text.end());
    if (dice.one_in(4))
        mutate(dice, bytes, dice.magnitude(6));
    if (dice.one_in(8))
        bytes.resize(dice.below(bytes.size()));
    return dice.one_in(32) ? noise(dice, dice.magnitude(17)) : bytes;
}

// Any key may have been given any meaning, so the script sends the menus' commands itself.
class Case : public FrontEnd {
public:
    explicit Case(u32 seed) : dice(seed) {}

    void TestBody() override;

private:
    void load_settings();
    void visit(const CMenu* item, const CSettingDialog* dialog);
    void play();
    void expect_settings_to_survive_saving();

    Dice dice;
    const std::string path = folder.file("kestrel.ini");
};

void Case::load_settings()
{
    write_file(path, hostile_settings(dice));
    g_config.LoadConfig(path.c_str());
    expect_settings_to_survive_saving();
    note_response();
}

// Whatever LoadConfig has let through must come back the same after a save. Saving overwrites the
// hostile file, which has been read by then.
void Case::expect_settings_to_survive_saving()
{
    std::string failure;
    EXPECT_TRUE(g_config.SaveConfig(path.c_str(), failure)) << failure;
    CGbaConfig reloaded;
    reloaded.LoadConfig(path.c_str());
    EXPECT_FALSE(reloaded.IsDifferent(&g_config));
}

// These calls only queue steps for run() to work through later. The lambdas therefore copy what
// they capture, and look at dialog->hwnd when they run: it is null while the dialog is closed.
void Case::visit(const CMenu* item, const CSettingDialog* dialog)
{
    choose(item);
    wait_until([=] { return dialog->hwnd; });
    then([=, accept = dice.one_in(4)] {
        // Posting returns at once, so this step is over before the dialog acts on the command.
        PostMessageW(dialog->hwnd, WM_COMMAND, (accept ? dialog->mitem_ok : dialog->mitem_cancel)->id, 0);
    });
    wait_until([=] { return !dialog->hwnd; });
    then(note_response);
}

// A long delay holds the next frame up for as long as it says, but the messages must be served meanwhile.
void Case::play()
{
    choose(g_main_form.mitem_resume);
    wait_until(IsFullScreen);
    then([this] {
        for (const int key : {int('Q'), VK_RIGHT}) {
            // Checked inside the step, because g_config does not hold the hostile settings until
            // the script is running.
            if (key != g_config.vk_switch && key != g_config.vk_save1 && key != g_config.vk_load1)
                tap(key);
        }
    });
    // The keys are tapped under the loaded delay. Only then is it dropped, so that the next two
    // frames come soon.
    then([] { g_config.delay_per_frame = 0; });
    wait_for_frames(2);
    then(note_response);
}

void Case::TestBody()
{
    start_first_cartridge();
    pause();
    // Queued like the rest, so the rolls for the window size and the dialogs are made before those
    // for the file.
    then([this] { load_settings(); });
    if (dice.one_in(2))
        resize({int(dice.between(240, 700)), int(dice.between(240, 700))});
    visit(g_main_form.mitem_kb_setting, g_main_form.wnd_kb_setup);
    visit(g_main_form.mitem_video_setting, g_main_form.wnd_video_setting);
    visit(g_main_form.mitem_sound_setting, g_main_form.wnd_sound_setting);
    play();
    run();
    expect_settings_to_survive_saving();
}

Outcome run_case(u32 seed)
{
    // TestBody is called directly and not by the gtest runner, which would also call SetUp and
    // TearDown.
    Case(seed).TestBody();
    return Outcome::Ran;
}

constexpr CaseKind KINDS[] = {{"settings", run_case}};

} // namespace

const std::span<const CaseKind> case_kinds = KINDS;
