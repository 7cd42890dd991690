/*
 * Checks that saving never leaves a damaged file behind, whether a write fails, the process is
 * killed or the path is no ordinary file. Failures are provoked for real, with a file size limit
 * and with child processes that are killed while saving. Counting the files in the folder shows
 * whether temporary files remain.
 */
#include "tests/core/machine.h"

#include "core/backup.h"
#include "core/state.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Files = Machine;

// While this lives, writes fail part-way, as on a disk that fills up.
class FileSizeLimit {
public:
    // Passing the limit raises SIGXFSZ, which would end the process by default. Once it is
    // ignored, the write fails with "File too large" instead.
    explicit FileSizeLimit(u32 bytes) : old_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_limit);
        // Lowers only the soft limit, because an ordinary process couldn't raise the hard one
        // again.
        const rlimit limit{bytes, old_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        // The limit goes first, so that no write can exceed it once the signal has its old effect.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
    }

private:
    sighandler_t old_handler;
    rlimit old_limit;
};

TEST_F(Files, AWriteThatFailsHalfWayLeavesTheOldFileAndNothingElse)
{
    write_text(backup_file, "old backup");
    write_text(state_file, "old state");
    bus_write8(BACKUP, 1);

    // The lambda ends the limit before the checks below, whose own output could otherwise run into
    // it.
    const auto [backup, state] = [&] {
        const FileSizeLimit limit(16 * KB);
        return std::pair(backup_file_save(backup_file), state_save(state_file));
    }();

    EXPECT_EQ(backup.message, backup_file + ": File too large");
    EXPECT_TRUE(state.failed());
    EXPECT_EQ(read_text(backup_file), "old backup");
    EXPECT_EQ(read_text(state_file), "old state");
    // The cartridge and the two old files; a temporary file left behind would make it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 3);
}

// Has a child process save over and over, and kills it some time after its first round.
void kill_while_saving(const std::function<void()>& save, u32 microseconds)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        save();
        // Stopping after the first full round lets the parent start its clock while the child is
        // in a known place, whatever fork and the first save cost.
        raise(SIGSTOP);
        while (true)
            save();
    }
    waitpid(child, nullptr, WUNTRACED);
    kill(child, SIGCONT);
    usleep(microseconds);
    // SIGKILL can't be caught, so the child gets no chance to tidy up.
    kill(child, SIGKILL);
    // Waits until the child is gone, so that nothing writes to the files while they are compared.
    waitpid(child, nullptr, 0);
}

TEST_F(Files, AKillDuringASaveLeavesTheOldFileOrTheNew)
{
    const Bytes games[] = {noise(BACKUP_SIZE, 1), noise(BACKUP_SIZE, 2)};
    write_file(backup_file, games[0]);
    start();
    ASSERT_FALSE(state_save(state_file).failed());
    const Bytes state = read_file(state_file);

    // Alternates two different backups, so a mixture of old and new would match neither. The state
    // has the same contents each time and must compare equal after any kill.
    const auto save = [&] {
        for (const Bytes& game : games) {
            std::memcpy(backup_buffer, game.data(), BACKUP_SIZE);
            (void)backup_file_save(backup_file);
        }
        (void)state_save(state_file);
    };
    // Delays grow from 300 to 9000 microseconds, so the kills fall at different points of a save.
    for (u32 round = 1; round <= 30; ++round) {
        kill_while_saving(save, round * 300);
        const Bytes backup = read_file(backup_file);
        ASSERT_TRUE(backup == games[0] || backup == games[1]) << backup.size() << " bytes";
        ASSERT_TRUE(same_bytes(read_file(state_file), state));
    }

    // A temporary file that is left over shows that a kill came in the middle of a save.
    EXPECT_GT(std::distance(fs::directory_iterator(folder.path()), {}), 3);
}

TEST_F(Files, ReplacingKeepsALinkAndThePermissions)
{
    const std::string target = folder.file("elsewhere");
    write_text(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, backup_file);

    // The new contents must reach the file behind the link; replacing the link itself would leave
    // the target old.
    EXPECT_FALSE(file_replace(backup_file, "new", 3).failed());
    EXPECT_TRUE(fs::is_symlink(backup_file));
    EXPECT_EQ(read_text(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Files, OnlyARegularFileIsReplaced)
{
    mkfifo(backup_file.c_str(), 0600);
    EXPECT_TRUE(file_replace(backup_file, "new", 3).failed());
    EXPECT_TRUE(fs::is_fifo(backup_file));
    EXPECT_TRUE(file_replace(folder.file("no/such/folder"), "new", 3).failed());
}

TEST_F(Files, AShortReadFails)
{
    InputFile file;
    ASSERT_FALSE(file.open(cartridge).failed());
    // The length was taken when the file was opened. Losing one byte afterwards must be noticed,
    // so the check can't rest on that earlier length.
    fs::resize_file(cartridge, image.size() - 1);
    EXPECT_EQ(file.check_readable(file.length()).message, cartridge + ": The file ends too soon");
}

} // namespace
