/*
 * Holds the cartridge image in `rom_buffer` and keeps `read_page_map` pointing at those pages of
 * it that are in memory. An image that fits is read whole by `rom_load`. Of a larger one only the
 * first page is read there, for the header, and `rom_page_load` fetches the others from the file,
 * which stays open. `rom_pages_map` has to run after a load, since it maps a resident image and
 * forgets the slots of the one before.
 */
#include "core/cartridge.h"

#include "core/gamedb.h"
#include "core/rtc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

u8* rom_buffer;
u32 rom_buffer_size;
u32 rom_size;

char rom_header_title[12 + 1];
char rom_header_code[4 + 1];
char rom_header_maker[2 + 1];

namespace {

constexpr u32 HEADER_TITLE = 0xA0;
constexpr u32 HEADER_CODE = 0xAC;
constexpr u32 HEADER_MAKER = 0xB0;

constexpr u32 ROM_MAX_PAGES = page_of(ROM_MAX_SIZE);
constexpr u32 ROM_VIEWS = 3;
constexpr u32 BUFFER_SIZE_STEP = 2 * MB;

// While paging, the buffer is cut into slots of one page each.
struct RomPageSlot {
    u32 stamp; // `rom_page_stamp` when it was loaded
    u32 page;
};

RomPageSlot rom_page_slots[ROM_MAX_PAGES];
u32 rom_page_slot_count;
u32 rom_page_stamp;
InputFile rom_page_file;

bool is_paging()
{
    return rom_size > rom_buffer_size;
}

void map_page(u32 page, u8* bytes)
{
    // The image shows at three places in a row, ROM_MAX_SIZE apart. Their entries change together,
    // or an evicted page would still be reachable through another view.
    for (u32 view = 0; view < ROM_VIEWS; ++view)
        read_page_map[page_of(region_start(REGION_ROM)) + view * ROM_MAX_PAGES + page] = bytes;
}

FileResult rom_file_open(InputFile& file, const std::string& path)
{
    if (FileResult result = file.open(path); result.failed())
        return result;
    if (file.length() < ROM_HEADER_SIZE)
        return file_failure(path, "Too short to be a cartridge");
    if (file.length() > ROM_MAX_SIZE)
        return file_failure(path, "Too long to be a cartridge");
    return {};
}

// Reads whole pages; past the end of the file they hold zeros.
FileResult read_pages(const InputFile& file, u32 offset, u8* bytes, u32 size)
{
    // `offset` must lie inside the file, or the subtraction wraps. Callers ensure this by asking
    // only for pages below the rounded-up image size.
    const u32 present = std::min<u32>(size, file.length() - offset);
    std::memset(bytes + present, 0, size - present);
    return file.read(offset, bytes, present);
}

template <u32 size>
void copy_header_field(char (&field)[size], u32 offset)
{
    std::memcpy(field, rom_buffer + offset, size - 1);
    field[size - 1] = '\0';
}

// Frees the slot that was loaded longest ago; of equals, the last.
u32 rom_page_pick_slot()
{
    u32 chosen = 0;
    for (u32 slot = 1; slot < rom_page_slot_count; ++slot) {
        if (rom_page_slots[slot].stamp <= rom_page_slots[chosen].stamp)
            chosen = slot;
    }
    // The entry goes before the slot is refilled; otherwise the old page's addresses would show
    // the new page's bytes.
    map_page(rom_page_slots[chosen].page, nullptr);
    return chosen;
}

} // namespace

bool rom_buffer_alloc(u32 limit)
{
    std::free(rom_buffer);
    rom_buffer = nullptr;
    rom_size = 0;

    u32 size = std::min(limit, ROM_MAX_SIZE);
    // With the default limit the sizes tried are 32 MB, 16 MB, then 14, 12 and so on down to 2 MB.
    // A limit under 2 MB fails without an attempt.
    while (size >= BUFFER_SIZE_STEP && !(rom_buffer = static_cast<u8*>(std::calloc(size, 1))))
        size = size == ROM_MAX_SIZE ? size / 2 : size - BUFFER_SIZE_STEP;

    rom_buffer_size = rom_buffer ? size : 0;
    rom_page_slot_count = page_of(rom_buffer_size);
    // With `rom_size` at 0 this clears every cartridge entry, so none still points into the freed
    // buffer.
    rom_pages_map();
    return rom_buffer;
}

FileResult rom_check(const std::string& path)
{
    InputFile file;
    if (FileResult result = rom_file_open(file, path); result.failed())
        return result;
    return file.check_readable(file.length());
}

FileResult rom_load(const std::string& path)
{
    InputFile file;
    if (FileResult result = rom_file_open(file, path); result.failed())
        return result;
    if (!rom_buffer && !rom_buffer_alloc())
        return file_failure(path, "Not enough memory");

    const u32 size = page_of(file.length() + GUEST_PAGE_SIZE - 1) * GUEST_PAGE_SIZE;
    const bool fits = size <= rom_buffer_size;
    // Even an image that will be paged needs its first page now, because the header fields are
    // copied from the buffer.
    if (FileResult result = read_pages(file, 0, rom_buffer, fits ? size : GUEST_PAGE_SIZE); result.failed())
        return result;
    rom_size = size;
    // An image held whole no longer needs its file; a paged one reads from it for as long as it is
    // in use.
    rom_page_file = fits ? InputFile() : std::move(file);

    copy_header_field(rom_header_title, HEADER_TITLE);
    copy_header_field(rom_header_code, HEADER_CODE);
    copy_header_field(rom_header_maker, HEADER_MAKER);
    gamedb_apply(rom_header_title, rom_header_code, rom_header_maker);
    return {};
}

void rom_pages_map()
{
    // While paging, nothing is mapped in advance: each page comes in at its first miss.
    const u32 resident_pages = is_paging() ? 0 : page_of(rom_size);
    for (u32 page = 0; page < ROM_MAX_PAGES; ++page)
        map_page(page, page < resident_pages ? rom_buffer + page * GUEST_PAGE_SIZE : nullptr);
    std::ranges::fill(rom_page_slots, RomPageSlot{});
}

u8* rom_page_load(u32 page)
{
    if (page >= page_of(rom_size))
        return rom_buffer;
    if (!is_paging())
        return rom_buffer + page * GUEST_PAGE_SIZE;

    const u32 slot = rom_page_pick_slot();
    u8* const bytes = rom_buffer + slot * GUEST_PAGE_SIZE;
    rom_page_slots[slot] = {.stamp = rom_page_stamp++, .page = page};

    // A guest's load cannot fail. Zeros are at least not another page's code.
    if (read_pages(rom_page_file, page * GUEST_PAGE_SIZE, bytes, GUEST_PAGE_SIZE).failed())
        std::memset(bytes, 0, GUEST_PAGE_SIZE);
    map_page(page, bytes);
    // Page 0 has just been filled from the file, which lacks anything the GPIO code had put into
    // the copy in memory.
    if (page == 0)
        gpio_mirror_restore();
    return bytes;
}
