#include "app/gbaconfig.h"

#include "core/file.h"
#include "lib/diag.h"
#include "lib/mem.h"
#include "lib/memfile.h"
#include "platform/keyboard.h"

#include <algorithm>
#include <cstdlib>

CGbaConfig g_config;
CGbaConfig g_saved_config;

namespace {

struct Setting {
    const char* key;
    int CGbaConfig::*field;
    int default_value;
};

// In the order of the file's lines.
constexpr Setting SETTINGS[] = {
    {"screen_dir", &CGbaConfig::screen_dir, DIR_UPRIGHT},
    {"show_screen_pad", &CGbaConfig::show_screen_pad, 1},
    {"vk_up", &CGbaConfig::vk_up, 'W'},
    {"vk_down", &CGbaConfig::vk_down, 'S'},
    {"vk_left", &CGbaConfig::vk_left, 'A'},
    {"vk_right", &CGbaConfig::vk_right, 'D'},
    {"vk_a", &CGbaConfig::vk_a, 'O'},
    {"vk_b", &CGbaConfig::vk_b, 'I'},
    {"vk_l", &CGbaConfig::vk_l, 'K'},
    {"vk_r", &CGbaConfig::vk_r, 'L'},
    {"vk_select", &CGbaConfig::vk_select, VK_BACK},
    {"vk_start", &CGbaConfig::vk_start, VK_RETURN},
    {"vk_save1", &CGbaConfig::vk_save1, 'B'},
    {"vk_load1", &CGbaConfig::vk_load1, 'N'},
    {"auto_a", &CGbaConfig::auto_a, 0},
    {"auto_b", &CGbaConfig::auto_b, 0},
    {"frame_skip", &CGbaConfig::frame_skip, 0},
    {"vk_switch", &CGbaConfig::vk_switch, VK_SPACE},
    {"scale", &CGbaConfig::scale, SCALE_NONE},
    {"delay_per_frame", &CGbaConfig::delay_per_frame, 0},
    {"use_2xsai", &CGbaConfig::use_2xsai, 0},
    {"use_kb_hook", &CGbaConfig::use_kb_hook, 0},
    {"sound_on", &CGbaConfig::sound_on, 0},
};

} // namespace

int CGbaConfig::SetDefault()
{
    for (const Setting& setting : SETTINGS)
        this->*setting.field = setting.default_value;
    return 1;
}

int CGbaConfig::Copy(const CGbaConfig* p)
{
    REQUIRE(p);
    for (const Setting& setting : SETTINGS)
        this->*setting.field = p->*setting.field;
    return 1;
}

int CGbaConfig::IsDifferent(const CGbaConfig* p) const
{
    REQUIRE(p);
    return std::ranges::any_of(
        SETTINGS, [&](const Setting& setting) { return this->*setting.field != p->*setting.field; });
}

int CGbaConfig::Direction() const
{
    return screen_dir == DIR_TURNED_LEFT || screen_dir == DIR_TURNED_RIGHT ? screen_dir : DIR_UPRIGHT;
}

int CGbaConfig::FrameSkip() const
{
    return frame_skip >= 0 && frame_skip <= FRAME_SKIP_MAX ? frame_skip : 0;
}

int CGbaConfig::Load(CFileBase* file)
{
    REQUIRE(file);
    CTextBuffer value;
    for (const Setting& setting : SETTINGS) {
        if (file->GetKeyValue(setting.key, &value))
            this->*setting.field = std::atoi(value.Text());
    }
    return 1;
}

int CGbaConfig::LoadConfig(const char* fn)
{
    REQUIRE(fn);
    // A first start has no file yet, which is nothing to report.
    if (InputFile probe; probe.open(fn).failed() && probe.is_missing())
        return 0;
    CMemFile mf;
    mf.Init();
    REQUIRE(mf.LoadFile(fn));
    return Load(&mf);
}

int CGbaConfig::Save(CFileBase* file) const
{
    REQUIRE(file);
    file->SetSize(0);
    for (const Setting& setting : SETTINGS)
        file->Printf("%s=%d\r\n", setting.key, this->*setting.field);
    return 1;
}

int CGbaConfig::SaveConfig(const char* fn, std::string& failure) const
{
    REQUIRE(fn);
    CTextBuffer text;
    Save(&text);
    const FileResult result = file_replace(fn, text.GetRawBuf(), text.GetSize());
    if (result.failed()) {
        ReportFailedCheck(R"(file.OpenFile(fn,"wb+"))");
        failure = result.message;
    }
    return !result.failed();
}
