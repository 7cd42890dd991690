// IntrWait and VBlankIntrWait: sleep until the game's handler reports an interrupt.
#include "bios/abi.h"
#include "bios/console.h"

namespace {

constexpr u32 CPSR_IRQ_MASKED = 0x80;

u32 read_cpsr()
{
    u32 cpsr;
    asm volatile("mrs %0, cpsr" : "=r"(cpsr));
    return cpsr;
}

void write_cpsr_control(u32 cpsr)
{
    asm volatile("msr cpsr_c, %0" : : "r"(cpsr) : "memory");
}

// Clears the handler's reports of `sources`, and tells whether there were any.
bool take_reports(u32 sources)
{
    volatile u16& reports = *memory_at<volatile u16>(REGION_IWRAM, BIOS_RAM_IRQ_FLAGS);
    const u32 reported = reports;
    reports = reported & ~sources;
    return reported & sources;
}

} // namespace

// Interrupts are masked from the test to the halt, so none can slip in between. One that is pending still
// ends the halt, and is taken when the mask is lifted.
extern "C" void intr_wait(u32 discard_old, u32 sources)
{
    const u32 as_called = read_cpsr();
    const u32 masked = as_called | CPSR_IRQ_MASKED;

    write_cpsr_control(masked);
    io16(REG_IME) = 1;
    if (discard_old)
        take_reports(sources);

    for (;;) {
        write_cpsr_control(as_called);
        write_cpsr_control(masked);
        if (take_reports(sources))
            return;
        io8(REG_HALTCNT) = 0;
    }
}

extern "C" void vblank_intr_wait()
{
    intr_wait(true, IRQ_VBLANK);
}
