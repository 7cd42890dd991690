#include "app/mainform.h"

#include "app/full_screen.h"
#include "app/gbaconfig.h"
#include "app/life_cycle.h"
#include "app/members.h"
#include "app/web_addresses.h"
#include "app/wndkbsetup.h"
#include "app/wndsoundsetting.h"
#include "app/wndvideosetting.h"
#include "core/cartridge.h"
#include "lib/encoder.h"
#include "lib/winmisc.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

CMainForm g_main_form;

namespace {

constexpr WCHAR MESSAGE_CAPTION[] = u"Kestrel";
constexpr char SETTINGS_UNWRITTEN[] = "The settings could not be written.\n";
constexpr int ROM_FILE_NAME_BYTES = 1024;

// Time for whatever took the focus, or turned the screen, to finish before the window comes back.
constexpr DWORD PAUSE_DELAY_MS = 100;

} // namespace

int CMainForm::Clear()
{
    hwnd_menu_bar = nullptr;
    key_state = 0;
    is_rom_loaded = 0;
    touch_x = touch_y = 0;
    guest = Guest::Stopped;
    due_cartridge.clear();
    return CWnd::Clear();
}

int CMainForm::PrepareCreate()
{
    Clear();
    return CWnd::PrepareCreate();
}

int CMainForm::Teardown()
{
    DeleteMembers(st_1, st_2, st_3, st_5, st_4);
    DeleteMembers(menu_bar, menu_left, mitem_loadrom, mitem_resume, mitem_exit);
    DeleteMembers(menu_right, mitem_help, mitem_about);
    DeleteMembers(menu_dir, mitem_dir1, mitem_dir2, mitem_dir3);
    DeleteMembers(menu_savestate, mitem_save1, mitem_save2, mitem_save3);
    DeleteMembers(menu_loadstate, mitem_load1, mitem_load2, mitem_load3);
    DeleteMembers(menu_setting, mitem_kb_setting, mitem_video_setting, mitem_sound_setting);
    DeleteMembers(wnd_kb_setup, wnd_video_setting, wnd_sound_setting, mem_rom_file_name);
    Destroy();
    Clear();
    return StopMessageLoop();
}

int CMainForm::OnCreate(WPARAM, LPARAM)
{
    if (!CreateAboutPanel())
        return 0;
    MAKE_MEMBER(mem_rom_file_name, NewTraced<CMem>("CMem"));
    mem_rom_file_name->Malloc(ROM_FILE_NAME_BYTES);
    if (BuildMenus())
        CreateMenuBar(hwnd, menu_bar);
    if (!CreateDialogs())
        return 0;
    LoadConfig();
    if (!rom_buffer)
        rom_buffer_alloc();
    SetRefSize(280, 280);
    return OnSize(0, 0);
}

int CMainForm::CreateAboutPanel()
{
    MAKE_MEMBER(st_1, NewControl<CStatic>(*this, u"Kestrel 2.4.0", SS_CENTER));
    MAKE_MEMBER(st_2, NewControl<CStatic>(*this, u"Written by", SS_CENTER));
    MAKE_MEMBER(st_3, NewControl<CStatic>(*this, u"The Kestrel developers", SS_CENTER));
    MAKE_MEMBER(st_5, NewControl<CStatic>(*this, u"Contact: see the home page", SS_RIGHT));
    const std::u16string home_page = PageAddress(HOME_PAGE_URL);
    MAKE_MEMBER(
        st_4, NewControl<CStatic>(*this, home_page.empty() ? PAGE_ELSEWHERE : home_page.c_str(), SS_CENTER));
    return 1;
}

int CMainForm::CreateDialogs()
{
    MAKE_MEMBER(wnd_kb_setup, NewTraced<CWndKbSetup>("CWndKbSetup"));
    wnd_kb_setup->PrepareCreate();
    wnd_video_setting = NewTraced<CWndVideoSetting>("CWndVideoSetting");
    REQUIRE(wnd_video_setting);
    wnd_video_setting->PrepareCreate();
    wnd_sound_setting = NewTraced<CWndSoundSetting>("CWndSoundSetting");
    REQUIRE(wnd_sound_setting);
    return wnd_sound_setting->PrepareCreate();
}

int CMainForm::OnSize(WPARAM, LPARAM)
{
    PlaceChild(st_1, 45, 20, 161, 31);
    PlaceChild(st_2, 45, 60, 161, 36);
    PlaceChild(st_3, 45, 105, 161, 26);
    PlaceChild(st_4, 5, 140, 271, 31);
    PlaceChild(st_5, 5, 250, 271, 26);
    PauseIfFullScreen();
    return 1;
}

LRESULT CMainForm::WndProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_KILLFOCUS)
        OnFocusLost(wparam, lparam);
    return CWnd::WndProc(message, wparam, lparam);
}

int CMainForm::OnFocusLost(WPARAM, LPARAM)
{
    PauseIfFullScreen();
    return 1;
}

void CMainForm::PauseIfFullScreen()
{
    if (!IsFullScreen())
        return;
    Sleep(PAUSE_DELAY_MS);
    PauseEmulation();
}

CSettingDialog* CMainForm::FirstOpenDialog() const
{
    CSettingDialog* const dialogs[] = {wnd_kb_setup, wnd_video_setting, wnd_sound_setting};
    for (CSettingDialog* dialog : dialogs) {
        if (dialog && dialog->hwnd)
            return dialog;
    }
    return nullptr;
}

int CMainForm::PreTranslate(MSG* msg)
{
    const bool is_key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP;
    if (CSettingDialog* dialog = FirstOpenDialog()) {
        // The keyboard hook posts to this window, where the switch key would resume the game under the
        // dialog.
        if (is_key && msg->hwnd == hwnd)
            msg->hwnd = GetFocus();
        return dialog->PreTranslate(msg);
    }
    if (msg->message == WM_KEYDOWN)
        OnKeyDown(msg->wParam, msg->lParam);
    else if (msg->message == WM_KEYUP)
        OnKeyUp(msg->wParam, msg->lParam);
    return is_key;
}

void CMainForm::Tell(const std::string& text)
{
    MessageBoxW(hwnd, to_utf16(text).c_str(), MESSAGE_CAPTION, MB_OK);
}

bool CMainForm::ConfirmLosingBackup(const std::string& failure, const std::string& action)
{
    const std::string question =
        "The saved game could not be written.\n" + failure + "\n\n" + action + " anyway, and lose it?";
    return MessageBoxW(hwnd, to_utf16(question).c_str(), MESSAGE_CAPTION, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

int CMainForm::OnClose(WPARAM wparam, LPARAM)
{
    // Both are written before any message is shown, which may wait for ever.
    std::string settings_failure, backup_failure;
    const bool settings_written = SaveConfigIfChanged(settings_failure);
    const bool backup_written = SaveBackup(backup_failure);

    if (wparam == CLOSED_BY_SIGNAL) {
        if (!settings_written)
            std::fprintf(stderr, "kestrel: the settings could not be written: %s\n",
                         settings_failure.c_str());
        if (!backup_written)
            std::fprintf(stderr, "kestrel: the saved game could not be written: %s\n",
                         backup_failure.c_str());
    } else {
        if (!settings_written)
            Tell(SETTINGS_UNWRITTEN + settings_failure);
        if (!backup_written && !ConfirmLosingBackup(backup_failure, "Exit"))
            return 0;
    }

    RemoveKeyHook();
    CleanupGlobals();
    return TerminateProcess(GetCurrentProcess(),
                            settings_written && backup_written ? EXIT_SUCCESS : EXIT_FAILURE);
}

int CMainForm::ConfigPath(CFileBase* file)
{
    REQUIRE(file);
    CTextBuffer folder;
    if (settings_folder.empty())
        GetExeDir(&folder);
    else
        folder.PutStrW(settings_folder.c_str());
    // An unknown folder must not turn into the root of the file system.
    if (folder.GetSize() == 0)
        folder.PutStrW(u".");
    UnicodeToGbInPlace(&folder);
    file->SetSize(0);
    file->StrCat(&folder);
    file->PutStr("/kestrel.ini");
    file->Putc(0);
    return 1;
}

int CMainForm::LoadConfig()
{
    CTextBuffer path;
    ConfigPath(&path);
    g_config.LoadConfig(path.Text());
    return g_saved_config.Copy(&g_config);
}

int CMainForm::SaveConfigIfChanged(std::string& failure)
{
    if (!g_saved_config.IsDifferent(&g_config))
        return 1;
    CTextBuffer path;
    ConfigPath(&path);
    return g_config.SaveConfig(path.Text(), failure) && g_saved_config.Copy(&g_config);
}

int CMainForm::SaveChangedSettings()
{
    std::string failure;
    if (SaveConfigIfChanged(failure))
        return 1;
    Tell(SETTINGS_UNWRITTEN + failure);
    return 0;
}
