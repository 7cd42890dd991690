// The main form's cartridge: choosing and running it, its backup file and its save states.
#include "app/mainform.h"

#include "app/full_screen.h"
#include "app/life_cycle.h"
#include "core/backup.h"
#include "core/game.h"
#include "core/host.h"
#include "core/state.h"
#include "core/timing.h"
#include "cpu/execution.h"
#include "cpu/guest_state.h"
#include "lib/encoder.h"
#include "lib/winmisc.h"

#include <utility>

// Keeps one cartridge going from choice to stop. LoadRom checks the file, saves the backup of the
// game so far and calls MakeGameDue, which starts nothing itself: it marks the game due and stops
// the message loop. RunDueGames then starts the cartridge and enters the translated code, going
// round again when another game has come due meanwhile. The member guest carries this between them
// as Due, Running or Stopped. is_rom_loaded tells the backup and state methods whether there is a
// cartridge to name their files after.
int g_state_loaded;

namespace {

constexpr WCHAR CARTRIDGE_FILTER[] = u"GBA Rom\0*.gba\0";
constexpr char CARTRIDGE_REFUSED[] = "The cartridge could not be loaded.\n";

} // namespace

void host_guest_stopped()
{
    g_main_form.OnGuestStopped();
}

int CMainForm::LoadRom()
{
    CTextBuffer mem;
    OpenFileDialog(hwnd, &mem, CARTRIDGE_FILTER);
    // Cancelled: the game, if any, goes on as it was.
    if (mem.StrLenW() <= 0)
        return 0;
    UnicodeToGbInPlace(&mem);

    // Up to the end of the running game, every way out leaves it as it was.
    if (const FileResult check = game_check(mem.Text()); check.failed()) {
        Tell(CARTRIDGE_REFUSED + check.message);
        return 0;
    }
    // The backup is written while mem_rom_file_name still names the old cartridge, since
    // StartCartridge replaces that name.
    if (std::string failure; !SaveBackup(failure) && !ConfirmLosingBackup(failure, "Load the cartridge"))
        return 0;
    MakeGameDue(mem.Text());
    return 1;
}

void CMainForm::MakeGameDue(std::string cartridge)
{
    if (guest == Guest::Running)
        guest_end();
    // Due rather than Stopped, so that RunDueGames goes round again and does not report a stop.
    guest = Guest::Due;
    due_cartridge = std::move(cartridge);
    StopMessageLoop();
}

int CMainForm::RunDueGames()
{
    if (!IsGameDue())
        return 0;
    while (IsGameDue()) {
        // Cleared before the start, so that a refused cartridge leaves the guest Stopped and not
        // due again.
        guest = Guest::Stopped;
        // LoadState makes a game due with an empty path: the state is already in place, and
        // game_start is skipped.
        if (!due_cartridge.empty() && !StartCartridge(due_cartridge))
            break;
        guest = Guest::Running;
        EnterFullScreen();
        // Looked at again, because the guest may have left Running while the screen was being
        // switched.
        if (guest == Guest::Running)
            enter_translated_code(cycles_to_event);
        LeaveFullScreen();
        if (guest == Guest::Stopped)
            ReportStop();
    }
    return 1;
}

bool CMainForm::StartCartridge(const std::string& cartridge)
{
    // After a failure the backup memory may be nobody's, and must not reach the last game's file.
    const FileResult start = game_start(cartridge);
    // While this is false, SaveBackup writes nothing, although mem_rom_file_name still holds the
    // last cartridge's name.
    is_rom_loaded = !start.failed();
    if (start.failed())
        Tell(CARTRIDGE_REFUSED + start.message);
    else
        mem_rom_file_name->StrCpy(cartridge.c_str());
    return is_rom_loaded;
}

void CMainForm::ReportStop()
{
    std::string text = "The game has stopped: it jumped to an address that holds no code.";
    if (std::string failure; !SaveBackup(failure))
        text += "\n\nThe saved game could not be written.\n" + failure;
    Tell(text);
}

int CMainForm::BackupPath(CFileBase* file)
{
    REQUIRE(this->is_rom_loaded);
    REQUIRE(file);
    return file->StrCpy(game_backup_path(mem_rom_file_name->GetRawBuf()).c_str());
}

int CMainForm::StatePath(int slot, CFileBase* file)
{
    REQUIRE(this->is_rom_loaded);
    REQUIRE(file);
    return file->StrCpy(game_state_path(mem_rom_file_name->GetRawBuf(), slot).c_str());
}

int CMainForm::SaveBackup(std::string& failure)
{
    // With no cartridge there is nothing to lose, so this counts as success and LoadRom goes on
    // without asking.
    if (!is_rom_loaded)
        return 1;
    CTextBuffer path;
    BackupPath(&path);
    const FileResult result = backup_file_save(path.Text());
    failure = result.message;
    return !result.failed();
}

int CMainForm::SaveState(int slot)
{
    if (!is_rom_loaded)
        return 1;
    if (guest != Guest::Running) {
        Tell("The game has stopped, so there is no state to save.");
        return 0;
    }
    CTextBuffer path;
    StatePath(slot, &path);
    const FileResult result = state_save(path.Text());
    if (result.failed())
        Tell("The state could not be saved.\n" + result.message);
    Resume();
    return !result.failed();
}

int CMainForm::LoadState(int slot)
{
    if (!is_rom_loaded)
        return 1;
    CTextBuffer path;
    StatePath(slot, &path);
    if (const FileResult result = state_load(path.Text()); result.failed()) {
        Tell("The state could not be loaded.\n" + result.message);
        Resume();
        return 0;
    }
    // The file holds the buttons that were down when it was saved.
    WriteKeyInput();
    if (guest == Guest::Running) {
        Resume();
        g_state_loaded = 1;
    } else {
        // A stopped game is no longer inside the translated code, so Resume would not be enough:
        // RunDueGames has to enter it again.
        MakeGameDue({});
    }
    return 1;
}
