#include "core/game.h"

#include "bios/bios_image.h"
#include "core/backup.h"
#include "core/cartridge.h"
#include "core/memory.h"
#include "core/timing.h"
#include "cpu/guest_state.h"
#include "sound/sound.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

std::string without_extension(const std::string& path)
{
    const size_t last = path.find_last_of("./");
    return last != path.npos && path[last] == '.' ? path.substr(0, last) : path;
}

FileResult check_save_names(const std::string& cartridge)
{
    if (game_backup_path(cartridge) == cartridge)
        return file_failure(cartridge, "Its saved game would be written over it");

    // A state file has the longest of the names.
    if (access(game_state_path(cartridge, 1).c_str(), F_OK) != 0 && errno == ENAMETOOLONG)
        return file_failure(cartridge, "The path is too long to name its save files");
    return {};
}

} // namespace

std::string game_backup_path(const std::string& cartridge)
{
    return without_extension(cartridge) + ".sav";
}

std::string game_state_path(const std::string& cartridge, int slot)
{
    return without_extension(cartridge) + '_' + std::to_string(slot) + ".sna";
}

FileResult game_check(const std::string& cartridge)
{
    if (FileResult result = rom_check(cartridge); result.failed())
        return result;
    if (FileResult result = check_save_names(cartridge); result.failed())
        return result;
    if (FileResult result = backup_file_check(game_backup_path(cartridge)); result.failed())
        return result;
    return {};
}

FileResult game_start(const std::string& cartridge)
{
    if (FileResult result = game_check(cartridge); result.failed())
        return result;

    // The order matters: the game table patches the BIOS copy, the page maps need the image's size, and
    // `memory_reset` forgets the kind of backup memory that the file is about to tell.
    std::memcpy(bios_area, bios_image, BIOS_SIZE);
    core_reset();
    if (FileResult result = rom_load(cartridge); result.failed())
        return result;
    memory_reset();
    if (FileResult result = backup_file_load(game_backup_path(cartridge)); result.failed())
        return result;
    cpu_reset();
    sound_init();
    return {};
}

void bad_jump_resync()
{
    sound_resync();
}
