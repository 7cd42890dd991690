/*
 * Plays the application through its handling of backups, state slots and files that cannot be
 * used. The tests queue script steps, and these take effect in run(). Checks in mid-script
 * therefore sit inside then(), while plain statements before run() prepare files and those after
 * it see the final result. The score on the screen tells which backup or state the game is using.
 */
#include "core/host.h"
#include "core/memory.h"
#include "tests/app/front_end_fixture.h"

namespace {

namespace fs = std::filesystem;

class GameFiles : public FrontEnd {
protected:
    // The new score must be the present one plus one. Waiting for it makes sure that the game has
    // seen the press before the next step.
    void score_one(u32 new_score)
    {
        tap('O');
        wait_for_game(0, new_score);
    }

    // No file can be read or written under the name of a folder, not even by root.
    void block(const char* name)
    {
        then([=, this] { fs::create_directory(folder.file(name)); });
    }

    void expect_saved_score(const char* name, u8 score)
    {
        then([=, this] {
            const Bytes saved = read_file(folder.file(name));
            // A failed assertion leaves this lambda and not the test, so the rest of the script is
            // still played.
            ASSERT_FALSE(saved.empty());
            EXPECT_EQ(saved[0], score);
        });
    }
};

TEST_F(GameFiles, EachCartridgeKeepsItsOwnBackupWhole)
{
    // Byte 0 is the score, so the probe shows 7 once it has read this file. The filler shows at
    // the end whether all 128 KB came through unchanged.
    Bytes flash(128 * KB, 0x5A);
    flash[0] = 7;
    write_file(folder.file("second.sav"), flash);

    start_first_cartridge();
    score_one(1);
    pause();
    open_cartridge(1);
    wait_for_game(0, 7);
    expect_saved_score("first.sav", 1);
    pause();
    open_cartridge(0);
    wait_for_game(0, 1);
    run();
    EXPECT_EQ(read_file(folder.file("second.sav")), flash);
}

TEST_F(GameFiles, ARefusedCartridgeLeavesThePausedGameAsItWas)
{
    write_text(folder.file("short.gba"), "no cartridge");
    // Few enough characters for the file dialog, but too many bytes to add "_1.sna" to.
    std::string long_name = "t";
    // Each é is two bytes in UTF-8, so the loop stops at 251 bytes in 126 characters. With ".gba"
    // that makes 255, the usual limit for a file name, and "_1.sna" would make 257.
    while (long_name.size() < 250)
        long_name += "é";
    fs::copy_file(folder.file("first.gba"), folder.file(long_name + ".gba"));

    start_first_cartridge();
    score_one(1);
    pause();
    open_cartridge(2);
    expect_message("short.gba");
    open_cartridge(3);
    expect_message("too long");
    // A link that points to itself exists but cannot be opened, so reading this backup fails.
    then([this] { fs::create_symlink("second.sav", folder.file("second.sav")); });
    open_cartridge(1);
    expect_message("second.sav");
    resume();
    score_one(2);
    run();
}

TEST_F(GameFiles, ThePersonCanStayWithAGameWhoseBackupCannotBeWritten)
{
    start_first_cartridge();
    score_one(1);
    block("first.sav");
    // Return takes the answer that keeps the game, as the next point scored shows.
    inject({.kind = InputEvent::Closed});
    expect_message("Exit anyway");
    score_one(2);

    pause();
    choose(g_main_form.mitem_exit);
    expect_message("first.sav");
    open_cartridge(1);
    expect_message("Load the cartridge anyway");
    resume();
    score_one(3);

    pause();
    open_cartridge(1);
    // Left moves to the other answer before Return, so this time the second cartridge does start.
    expect_message("Load the cartridge anyway", VK_LEFT);
    tap(VK_RETURN);
    wait_for_game(0, 0);
    run();
}

TEST_F(GameFiles, EachSlotHoldsItsOwnState)
{
    const CMainForm& form = g_main_form;
    start_first_cartridge();
    u32 score = 0;
    for (const CMenu* save : {form.mitem_save1, form.mitem_save2, form.mitem_save3}) {
        pause();
        choose(save);
        // Choosing a slot also ends the pause. The state is saved before the next point, so slots
        // 1, 2 and 3 hold the scores 0, 1 and 2.
        wait_for_game(0, score);
        score_one(++score);
    }
    score = 0;
    for (const CMenu* load : {form.mitem_load1, form.mitem_load2, form.mitem_load3}) {
        pause();
        choose(load);
        wait_for_game(0, score++);
    }
    run();
    for (const char* name : {"first_1.sna", "first_2.sna", "first_3.sna"})
        EXPECT_TRUE(file_exists(folder.file(name))) << name;
}

TEST_F(GameFiles, ALoadedStateSeesTheKeysThatAreDownNow)
{
    start_first_cartridge();
    press('W');
    tap('B');
    release('W');
    press('S');
    press('N');
    // A key that is down reads as 0 in this register. The state was saved with Up held and is
    // loaded with Down held, so the Down bit alone must be clear.
    then([] { EXPECT_EQ(io16(REG_KEYINPUT), KEY_ALL & ~KEY_DOWN); });
    wait_for_game(KEY_DOWN, 0);
    run();
}

TEST_F(GameFiles, AStateThatCannotBeReadOrWrittenIsReportedAndTheGameGoesOn)
{
    start_first_cartridge();
    score_one(1);
    tap('N');
    expect_message("first_1.sna");
    then([] { EXPECT_FALSE(g_state_loaded); });

    then([this] { write_text(folder.file("first_2.sna"), "no state"); });
    pause();
    choose(g_main_form.mitem_load2);
    expect_message("first_2.sna");
    wait_for_game(0, 1);

    block("first_1.sna");
    tap('B');
    expect_message("could not be saved");
    score_one(2);
    run();
}

TEST_F(GameFiles, AfterABadJumpTheBackupIsWrittenAndTheMenusWork)
{
    // K and L are the default keys for the L and R buttons, and the probe makes its bad jump when
    // both are held. They are released after the message, so that they do not reach the next game.
    const auto crash = [this] {
        press('K');
        press('L');
        expect_message("The game has stopped");
        release('K');
        release('L');
    };
    start_first_cartridge();
    // This state holds the score 0, while the backup goes on to 1. Loading it after the crash must
    // show 0, which also proves that the refused save did not replace it.
    tap('B');
    score_one(1);
    crash();
    expect_saved_score("first.sav", 1);

    // There is nothing to resume, and nothing that should replace a good state.
    tap({VK_SPACE, 'B'});
    expect_message("no state to save");
    tap('N');
    wait_for_game(0, 0);

    score_one(1);
    crash();
    open_cartridge(1);
    wait_for_game(0, 0);
    run();
}

} // namespace
