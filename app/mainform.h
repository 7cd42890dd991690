// The application's one window: the about panel, the menus and their commands, the cartridge with its files,
// and the keys and taps that become the console's buttons.
#pragma once

#include "core/types.h"
#include "lib/comnctls.h"
#include "lib/mem.h"
#include "lib/menu.h"
#include "lib/wnd.h"

#include <string>

class CSettingDialog;
class CWndKbSetup;
class CWndSoundSetting;
class CWndVideoSetting;

class CMainForm : public CWnd {
public:
    CMainForm() { Clear(); }
    ~CMainForm() override { Teardown(); }

    int Clear();
    int PrepareCreate();
    int Teardown();

    // Sees every message first. Non-zero means that it has used the message up.
    int PreTranslate(MSG* msg);

    LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    int OnCreate(WPARAM, LPARAM) override;
    int OnSize(WPARAM, LPARAM) override;
    int OnFocusLost(WPARAM, LPARAM);
    // Writes the settings and the backup and ends the process. Returns only if the backup could not be
    // written and the person chose to stay.
    int OnClose(WPARAM wparam, LPARAM) override;

    int ConfigPath(CFileBase* file);
    int LoadConfig();
    int SaveConfigIfChanged(std::string& failure);
    // As soon as a setting changes, for a handheld is often switched off rather than closed. A failure is
    // told, and the file is tried again at the next change and at exit.
    int SaveChangedSettings();

    // mainform_menus.cpp
    int BuildMenus();
    int OnCommand(WPARAM wparam, LPARAM) override;
    int OpenKbSetup();
    int OpenVideoSetting();
    int OpenSoundSetting();

    // mainform_game.cpp
    // Asks for a cartridge and makes it due: the running game ends and the message loops return, so that
    // every game is run by RunDueGames from the bottom of the stack.
    int LoadRom();
    bool IsGameDue() const { return guest == Guest::Due; }
    // Plays until a game stops with no other due. Returns 0 when none was due.
    int RunDueGames();
    void OnGuestStopped() { guest = Guest::Stopped; }
    int Resume() { return OnLButtonDown(0, 0); }
    int BackupPath(CFileBase* file);
    int StatePath(int slot, CFileBase* file);
    int SaveBackup(std::string& failure);
    int SaveState(int slot);
    int LoadState(int slot);

    // mainform_input.cpp
    int OnKeyDown(WPARAM key, LPARAM) override;
    int OnKeyUp(WPARAM, LPARAM) override;
    int OnLButtonDown(WPARAM, LPARAM point) override;
    int OnLButtonUp(WPARAM, LPARAM) override;
    int PollKeys();
    int PressKeys(u32 keys);
    int ReleaseKeys(u32 keys);
    int ToggleKeys(u32 keys);
    int TouchPad(int x, int y, int down);
    int ScreenToSurface(int* x, int* y);
    // For the end of a pause, in which releases may have gone to a dialog. It presses nothing: the Return
    // that chose "Resume" is not meant for the game.
    void ReleaseLiftedButtons();

    // mainform_web.cpp
    // A page as the build names it: an address, or a file beside the program or at the top of the tree that
    // it runs from. Empty when there is no such file.
    static std::u16string PageAddress(const WCHAR* page);
    // Says so when the page is missing or cannot be opened.
    int OpenPage(const WCHAR* page);
    int OpenUrl(const WCHAR* url);
    int OpenInBrowser(const WCHAR* url);
    int OpenWithShell(const WCHAR* url);

    CMenu* menu_bar = nullptr;
    CPopupMenu* menu_left = nullptr;
    CMenu *mitem_loadrom = nullptr, *mitem_resume = nullptr, *mitem_exit = nullptr;
    CPopupMenu* menu_right = nullptr;
    CMenu *mitem_help = nullptr, *mitem_about = nullptr;
    CMenu* menu_dir = nullptr;
    CMenu *mitem_dir1 = nullptr, *mitem_dir2 = nullptr, *mitem_dir3 = nullptr;
    CMenu* menu_savestate = nullptr;
    CMenu *mitem_save1 = nullptr, *mitem_save2 = nullptr, *mitem_save3 = nullptr;
    CMenu* menu_loadstate = nullptr;
    CMenu *mitem_load1 = nullptr, *mitem_load2 = nullptr, *mitem_load3 = nullptr;
    CMenu* menu_setting = nullptr;
    CMenu *mitem_kb_setting = nullptr, *mitem_video_setting = nullptr, *mitem_sound_setting = nullptr;
    CStatic *st_1 = nullptr, *st_2 = nullptr, *st_3 = nullptr, *st_5 = nullptr, *st_4 = nullptr;
    HWND hwnd_menu_bar;
    u32 key_state; // the pressed buttons, as KEY_ bits
    CWndKbSetup* wnd_kb_setup = nullptr;
    CWndVideoSetting* wnd_video_setting = nullptr;
    CWndSoundSetting* wnd_sound_setting = nullptr;
    int is_rom_loaded;
    CMem* mem_rom_file_name = nullptr;
    int touch_x, touch_y; // the surface point of the held touch
    // Where kestrel.ini lies when not beside the program, as for a test that must not write there. It
    // outlasts Clear, so that it can be given before the window is made.
    std::u16string settings_folder;

private:
    enum class Guest {
        Stopped, // none has run yet, or the last made a bad jump
        Due,
        Running, // or paused
    };

    int CreateAboutPanel();
    int CreateDialogs();
    CSettingDialog* FirstOpenDialog() const;
    void PauseIfFullScreen();
    void Tell(const std::string& text);
    bool ConfirmLosingBackup(const std::string& failure, const std::string& action);

    int CreateMenus();
    int TurnScreen(int direction);

    void MakeGameDue(std::string cartridge);
    bool StartCartridge(const std::string& cartridge);
    void ReportStop();

    void SetButton(u32 key, bool down);
    void WriteKeyInput() const;

    Guest guest;
    std::string due_cartridge; // empty when the machine is to go on as it stands
};

extern CMainForm g_main_form;

// Said in place of a page that is not there.
constexpr WCHAR PAGE_ELSEWHERE[] = u"See README.md in Kestrel's source";

std::u16string FindPage(std::u16string_view page, std::u16string_view program_folder);

// Whether A and B are held, by key or by touch, whatever auto-fire is making of them.
extern int g_a_held;
extern int g_b_held;

// Once for every frame that is shown.
int ApplyAutoFire();
