#include "core/state.h"

#include "core/backup.h"
#include "core/dma.h"
#include "core/memory.h"
#include "core/overload.h"
#include "core/rtc.h"
#include "core/timing.h"
#include "cpu/cache_flush.h"
#include "cpu/guest_state.h"
#include "sound/sound.h"
#include "video/video.h"

namespace {

u8 state_buffer[STATE_FILE_SIZE];

// Means nothing to us; a save writes back what the last load found.
u8 state_reserved[512];

// The renderer is asked for line VCOUNT whenever the flag says that it is a visible one.
bool display_position_is_valid(const u8* registers)
{
    const u32 line = StateFields::read<u16>(registers + REG_VCOUNT);
    const bool in_vblank = StateFields::read<u16>(registers + REG_DISPSTAT) & DISPSTAT_VBLANK;
    return line < LINES_PER_FRAME && in_vblank == (line >= SCREEN_HEIGHT);
}

void memory_state_fields(StateFields& state)
{
    backup_state_fields(state);
    rtc_state_fields(state);
    state.field(backup_state.eeprom_command);
    state.field(state_reserved);
    dma_state_fields(state);

    state.block(iwram_byte(0), IWRAM_SIZE);
    for (u32 address = 0; address < EWRAM_SIZE; address += GUEST_PAGE_SIZE)
        state.block(ewram_byte(address), GUEST_PAGE_SIZE);
    state.field(vram_area);
    state.field(oam_area);
    state.field(palette_area);
    state.require(display_position_is_valid(state.field(io_reg_block)));
}

// Returns whether all that is in `state_buffer` is in range. The file's last bytes belong to no field.
bool walk_fields(StateFields::Purpose purpose)
{
    StateFields state(purpose, state_buffer);
    cpu_state_fields(state);
    timing_state_fields(state);
    memory_state_fields(state);
    affine_state_fields(state);
    return state.is_valid();
}

// Whatever was worked out from the old machine is worked out again.
void rebuild_derived_state()
{
    flush_ram_cache();
    flush_rom_cache();
    flush_bios_cache();
    work_owed = 0;
    guest_slot(SLOT_PC_CHANGED) = 1;

    for (u32 colour = 0; colour < PALETTE_COLOURS; ++colour)
        palette_rgb565[colour] = colour_to_rgb565(halfword_at(palette_area + 2 * colour));
    sprite_lists_dirty = 1;
    gpio_mirror_restore();
    sound_state_loaded();
}

} // namespace

FileResult state_save(const std::string& path)
{
    std::memset(state_buffer, 0, sizeof state_buffer);
    walk_fields(StateFields::Purpose::Save);
    return file_replace(path, state_buffer, sizeof state_buffer);
}

FileResult state_load(const std::string& path)
{
    InputFile file;
    if (FileResult result = file.open(path); result.failed())
        return result;
    if (FileResult result = file.read(0, state_buffer, sizeof state_buffer); result.failed())
        return result;
    if (!walk_fields(StateFields::Purpose::Check))
        return file_failure(path, "Not a save state, or a damaged one");

    const BackupState backup_before = backup_state;
    walk_fields(StateFields::Purpose::Load);
    backup_state_loaded(backup_before);
    rebuild_derived_state();
    return {};
}
