// From the cartridge's entry to its `main`.
#include "demo/runtime/cartridge.h"

#include <span>

using Constructor = void (*)();

// Placed by cartridge.ld.
extern u32 iwram_image[], iwram_start[], iwram_end[], iwram_bss_end[];
extern u32 ewram_image[], ewram_start[], ewram_end[], ewram_bss_end[];
extern Constructor constructors_start[], constructors_end[];

namespace {

// Copies a RAM's code and data from the cartridge, and clears the variables behind them.
void load_ram(const u32* image, u32* start, const u32* data_end, const u32* bss_end)
{
    u32* word = start;
    while (word < data_end)
        *word++ = *image++;
    while (word < bss_end)
        *word++ = 0;
}

} // namespace

extern "C" [[noreturn]] void start()
{
    load_ram(iwram_image, iwram_start, iwram_end, iwram_bss_end);
    load_ram(ewram_image, ewram_start, ewram_end, ewram_bss_end);
    for (Constructor construct : std::span(+constructors_start, +constructors_end))
        construct();

    main();

    for (;;)
        io8(REG_HALTCNT) = 0;
}
