/*
 * Copies DMA units in a loop compiled for the unit's width and the destination's kind of memory.
 * `dma_transfer` classes both ends and turns away transfers that move nothing, `copy_to` picks the
 * loop, `copy` cuts the work into stretches, and `write_stretch` stores the units that a reader
 * hands it one by one. Whether any translated code was changed travels back up as the outcome. As
 * the classes are taken only once, a caller has to split a run that goes on into another kind of
 * memory.
 */
#include "core/dma_transfer.h"

#include "core/cartridge.h"
#include "core/io.h"
#include "core/memory.h"
#include "cpu/cache_flush.h"
#include "video/video.h"

#include <algorithm>

namespace {

enum DmaClass {
    DMA_CLASS_IWRAM,
    DMA_CLASS_EWRAM,
    DMA_CLASS_VRAM,
    DMA_CLASS_PALETTE,
    DMA_CLASS_OAM,
    DMA_CLASS_IO,
    DMA_CLASS_ROM,
    DMA_CLASS_BACKUP,
    DMA_CLASS_BIOS,
    DMA_CLASS_UNMAPPED,
};

// Indexed by region number. The EEPROM's region is classed with the backup rather than the ROM,
// because each access to it must go through the bus.
constexpr DmaClass region_class_table[REGION_COUNT] = {
    DMA_CLASS_BIOS, DMA_CLASS_UNMAPPED, DMA_CLASS_EWRAM,  DMA_CLASS_IWRAM,  DMA_CLASS_IO,  DMA_CLASS_PALETTE,
    DMA_CLASS_VRAM, DMA_CLASS_OAM,      DMA_CLASS_ROM,    DMA_CLASS_ROM,    DMA_CLASS_ROM, DMA_CLASS_ROM,
    DMA_CLASS_ROM,  DMA_CLASS_BACKUP,   DMA_CLASS_BACKUP, DMA_CLASS_BACKUP,
};

DmaClass class_of(u32 address)
{
    return region_of(address) < REGION_COUNT ? region_class_table[region_of(address)] : DMA_CLASS_UNMAPPED;
}

// No memory wraps, folds or changes page inside an aligned stretch of this size. A transfer is cut into such
// stretches, so that the inner loops only step pointers.
constexpr u32 STRETCH_SIZE = 1 * KB;

// Aligned for word loads, since readers of either width may walk over it.
alignas(u32) constexpr u8 zero_stretch[STRETCH_SIZE] = {};

template <class Unit>
u32 units_left_in_stretch(u32 address, s32 stride)
{
    // An end that stands still sets no limit; the other end or the units left will.
    if (stride == 0)
        return ~0u;
    const u32 passed = address % STRETCH_SIZE / sizeof(Unit);
    // For words at offset 0x3F8 of a stretch, `passed` is 254: going up, 2 units are left, and
    // going down 255, as the unit at the address itself counts.
    return stride > 0 ? STRETCH_SIZE / sizeof(Unit) - passed : passed + 1;
}

// Zeros stand in for the BIOS, and for wherever an address has run off its memory.
[[gnu::always_inline]] inline const u8* source_bytes(DmaClass kind, u32 address)
{
    switch (kind) {
    case DMA_CLASS_IWRAM: return iwram_byte(address);
    case DMA_CLASS_VRAM: return vram_byte(address);
    case DMA_CLASS_PALETTE: return palette_area + address % PALETTE_SIZE;
    case DMA_CLASS_OAM: return oam_area + address % OAM_SIZE;
    case DMA_CLASS_IO: return io_reg_block + page_offset(address);
    case DMA_CLASS_EWRAM:
        // A page without an entry reads as zeros.
        if (const u8* page = read_page_map[page_of(address)])
            return page + page_offset(address);
        break;
    case DMA_CLASS_ROM:
        // `rom_contains` looks only at the address modulo ROM_MAX_SIZE, so the region is tested as
        // well: a source that has stepped down below the cartridge could still pass it.
        if (region_of(address) >= REGION_ROM && rom_contains(address))
            return rom_byte(address);
        break;
    default: break;
    }
    // Keeping the offset within the stretch lets the reader step either way without leaving the
    // array.
    return zero_stretch + address % STRETCH_SIZE;
}

template <class Unit>
auto memory_reader(const u8* bytes, s32 stride)
{
    // The offset starts one stride early because each call advances before it loads: a stride of 4
    // gives offsets 0, 4, 8. The position lives in the reader, so each stretch needs a new one.
    return [=, offset = -stride]() mutable { return load_unit<Unit>(bytes + (offset += stride)); };
}

// The EEPROM answers each access afresh, so its region is read through the bus.
template <class Unit>
auto bus_reader(u32 first, s32 stride)
{
    return [=, address = first - stride]() mutable {
        return Unit((sizeof(Unit) == 4 ? bus_read32 : bus_read16)(address += stride));
    };
}

// Writes a stretch, of which `next` gives the units in turn. Returns whether it changed translated code,
// which it throws away as it goes.
template <class Unit, DmaClass kind, class Reader>
bool write_stretch(u32 address, s32 stride, u32 units, Reader next)
{
    bool changed_code = false;
    if constexpr (kind == DMA_CLASS_IWRAM || kind == DMA_CLASS_EWRAM) {
        u8* const page = kind == DMA_CLASS_IWRAM ? iwram_byte(0) : write_page_map[page_of(address)];
        // The stretch is dropped and its units are never fetched from the reader.
        if (!page)
            return false;
        const u32 page_address = address - page_offset(address);
        for (s32 offset = page_offset(address); units > 0; --units, offset += stride) {
            u8* const byte = page + offset;
            // The tag lies RAM_TAG_DISTANCE below the byte it describes. It is loaded at the
            // unit's width, so a tag on any part of the unit sends the store down the slower path,
            // which reports whether code changed.
            if (load_unit<Unit>(byte - RAM_TAG_DISTANCE))
                changed_code |= store_over_code(byte, page_address + offset, next());
            else
                store_unit(byte, next());
        }
    } else if constexpr (kind == DMA_CLASS_VRAM || kind == DMA_CLASS_OAM) {
        u8* const bytes = kind == DMA_CLASS_VRAM ? vram_byte(address) : oam_area + address % OAM_SIZE;
        for (s32 offset = 0; units > 0; --units, offset += stride)
            store_unit(bytes + offset, next());
    } else {
        // These stores act on registers or devices, so each goes through its own function. The
        // alerts they return are dropped here; a DMA run started by such a store leaves its
        // findings with the channel code.
        for (; units > 0; --units, address += stride) {
            if constexpr (kind == DMA_CLASS_PALETTE)
                palette_store(address, next());
            else if constexpr (kind == DMA_CLASS_IO)
                io_store(address, next());
            else
                (sizeof(Unit) == 4 ? bus_write32 : bus_write16)(address, next());
        }
    }
    return changed_code;
}

template <class Unit, DmaClass dest_class>
DmaOutcome copy(DmaTransfer transfer, DmaClass source_class)
{
    auto& [source, dest, source_stride, dest_stride, units_left, words] = transfer;
    bool changed_code = false;
    while (units_left > 0) {
        // Take 600 halfwords from the start of a stretch to offset 0x100 of another. The passes
        // move 384 units, up to the end of the destination's stretch, then 128, up to the end of
        // the source's, then the last 88.
        const u32 units = std::min({units_left, units_left_in_stretch<Unit>(source, source_stride),
                                    units_left_in_stretch<Unit>(dest, dest_stride)});
        if (source_class == DMA_CLASS_BACKUP) {
            const auto reader = bus_reader<Unit>(source, source_stride);
            changed_code |= write_stretch<Unit, dest_class>(dest, dest_stride, units, reader);
        } else {
            const auto reader = memory_reader<Unit>(source_bytes(source_class, source), source_stride);
            changed_code |= write_stretch<Unit, dest_class>(dest, dest_stride, units, reader);
        }
        // The product is unsigned, so a negative stride wraps around and steps the address down.
        source += units * source_stride;
        dest += units * dest_stride;
        units_left -= units;
    }
    return changed_code ? DmaOutcome::OverwroteCode : DmaOutcome::Moved;
}

template <class Unit>
DmaOutcome copy_to(DmaClass dest_class, const DmaTransfer& transfer, DmaClass source_class)
{
    switch (dest_class) {
    case DMA_CLASS_IWRAM: return copy<Unit, DMA_CLASS_IWRAM>(transfer, source_class);
    case DMA_CLASS_EWRAM: return copy<Unit, DMA_CLASS_EWRAM>(transfer, source_class);
    case DMA_CLASS_VRAM: return copy<Unit, DMA_CLASS_VRAM>(transfer, source_class);
    case DMA_CLASS_PALETTE: return copy<Unit, DMA_CLASS_PALETTE>(transfer, source_class);
    // Set once for the whole transfer, as the inner loop for this memory only stores.
    case DMA_CLASS_OAM: sprite_lists_dirty = 1; return copy<Unit, DMA_CLASS_OAM>(transfer, source_class);
    case DMA_CLASS_IO: return copy<Unit, DMA_CLASS_IO>(transfer, source_class);
    case DMA_CLASS_BACKUP: return copy<Unit, DMA_CLASS_BACKUP>(transfer, source_class);
    // ROM, BIOS and unmapped destinations take nothing. The channel code then leaves the channel's
    // addresses as they were.
    default: return DmaOutcome::NothingMoved;
    }
}

} // namespace

DmaOutcome dma_transfer(const DmaTransfer& transfer)
{
    const DmaClass source_class = class_of(transfer.source);
    const DmaClass dest_class = class_of(transfer.dest);
    // A BIOS source is not turned away: it moves zeros, and the channel's addresses advance.
    if (source_class == DMA_CLASS_UNMAPPED ||
        (source_class == DMA_CLASS_ROM && !rom_contains(transfer.source)) ||
        (source_class == DMA_CLASS_BACKUP && dest_class == DMA_CLASS_BACKUP))
        return DmaOutcome::NothingMoved;

    return transfer.words ? copy_to<u32>(dest_class, transfer, source_class)
                          : copy_to<u16>(dest_class, transfer, source_class);
}
