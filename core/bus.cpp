/*
 * Decodes a guest address by its region and carries out the load or store on whatever lies behind
 * it. Loads meet in `read_aligned`, which halfword and word loads reach through a step that aligns
 * the address and rotates the result; stores meet in `write`, which aligns down. Regions that do
 * more than hold bytes pass the access on to the code of that device. Only a store to the I/O
 * registers can give an alert other than ALERT_NONE.
 */
#include "core/bus.h"

#include "core/backup.h"
#include "core/cartridge.h"
#include "core/eeprom.h"
#include "core/io.h"
#include "core/memory.h"
#include "core/rtc.h"
#include "cpu/guest_state.h"
#include "video/video.h"

#include <bit>

namespace {

template <class Unit>
Unit read_aligned(u32 address);

bool is_unmapped(u32 address)
{
    const u32 region = region_of(address);
    return region >= REGION_COUNT || (region == REGION_BIOS ? address >= BIOS_SIZE : region < REGION_EWRAM);
}

// Nothing answers, so the bus still holds the instruction that the processor fetched last.
[[gnu::cold]] u32 open_bus_word()
{
    const bool thumb = guest_slot(SLOT_CPSR) & PSR_THUMB;
    const u32 fetched = guest_slot(SLOT_PC) + (thumb ? 2 : 4);
    // Without this test, a fetch address that is itself unmapped would send `read_aligned` back
    // here without end.
    if (is_unmapped(fetched))
        return 0;
    // A Thumb halfword fills both halves of the bus: 0x4770 reads as 0x47704770.
    return thumb ? read_aligned<u16>(fetched & ~1) * 0x00010001u : read_aligned<u32>(fetched & ~3);
}

template <class Unit>
Unit part_of_word(u32 word, u32 address)
{
    // Of the word 0x11223344, a halfword at offset 2 is 0x1122 and a byte at offset 1 is 0x33.
    return Unit(word >> 8 * (address % 4));
}

template <class Unit>
Unit read_aligned(u32 address)
{
    switch (region_of(address)) {
    case REGION_BIOS:
        if (address >= BIOS_SIZE)
            break;
        // Code running outside the BIOS cannot read it and gets the word kept in `bios_open_bus`
        // instead.
        if (guest_slot(SLOT_PC) >= BIOS_SIZE)
            return part_of_word<Unit>(bios_open_bus, address);
        return load_unit<Unit>(bios_area + address % BIOS_SIZE);
    case REGION_EWRAM: return load_unit<Unit>(ewram_byte(address));
    case REGION_IWRAM: return load_unit<Unit>(iwram_byte(address));
    case REGION_IO: return load_unit<Unit>(io_reg_block + address % IO_SIZE);
    case REGION_PALETTE: return load_unit<Unit>(palette_area + address % PALETTE_SIZE);
    case REGION_VRAM: return load_unit<Unit>(vram_byte(address));
    case REGION_OAM: return load_unit<Unit>(oam_area + address % OAM_SIZE);
    case REGION_BACKUP:
    case REGION_BACKUP_MIRROR: return sizeof(Unit) == 1 ? backup_read_byte(address % BACKUP_WINDOW_SIZE) : 0;
    }

    if (is_unmapped(address))
        return part_of_word<Unit>(open_bus_word(), address);
    // Only cartridge addresses are left here. The image comes first, so the EEPROM answers only
    // where the image does not reach.
    if (rom_contains(address))
        return load_unit<Unit>(rom_byte(address));
    return region_of(address) == REGION_EEPROM ? eeprom_read_bit() : 0;
}

template <class Unit>
u32 read_rotated(u32 address)
{
    const u32 misalignment = address % sizeof(Unit);
    // The word 0x11223344 read one byte off alignment gives 0x44112233. A halfword rotates within
    // 32 bits too, so 0xBBAA read at an odd address gives 0xAA0000BB.
    return std::rotr<u32>(read_aligned<Unit>(address - misalignment), 8 * misalignment);
}

template <class Unit>
StoreAlert write(u32 address, Unit value)
{
    constexpr bool is_byte = sizeof(Unit) == 1;
    address &= ~(sizeof(Unit) - 1);

    switch (region_of(address)) {
    case REGION_EWRAM: store_unit(ewram_byte(address), value); break;
    case REGION_IWRAM: store_unit(iwram_byte(address), value); break;
    case REGION_IO: return io_store(address, value);
    case REGION_PALETTE:
        if constexpr (!is_byte)
            palette_store(address, value);
        break;
    case REGION_VRAM:
        // Video memory takes nothing narrower than a halfword: a byte lands in both halves.
        if constexpr (is_byte)
            store_unit<u16>(vram_byte(address & ~1), value * 0x0101);
        else
            store_unit(vram_byte(address), value);
        break;
    case REGION_OAM:
        sprite_lists_dirty = 1;
        store_unit(oam_area + address % OAM_SIZE, value);
        break;
    case REGION_ROM:
        if constexpr (sizeof(Unit) == 2)
            gpio_write16(u8(address), value);
        break;
    case REGION_EEPROM: eeprom_write_bit(value); break;
    case REGION_BACKUP:
        if constexpr (is_byte)
            backup_write_byte(address % BACKUP_WINDOW_SIZE, value);
        break;
    }
    return ALERT_NONE;
}

} // namespace

u32 bus_read8(u32 address)
{
    return read_aligned<u8>(address);
}

u32 bus_read16(u32 address)
{
    return read_rotated<u16>(address);
}

u32 bus_read16_signed(u32 address)
{
    // At an odd address the load shrinks to the one byte there, sign-extended: 0x80 gives 0xFF80.
    return address % 2 ? u16(s8(bus_read8(address))) : bus_read16(address);
}

u32 bus_read32(u32 address)
{
    return read_rotated<u32>(address);
}

StoreAlert bus_write8(u32 address, u32 value)
{
    return write<u8>(address, value);
}

StoreAlert bus_write16(u32 address, u32 value)
{
    return write<u16>(address, value);
}

StoreAlert bus_write32(u32 address, u32 value)
{
    return write<u32>(address, value);
}
