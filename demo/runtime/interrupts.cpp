/*
 * Installs one interrupt handler that acknowledges what was raised, tells the BIOS and then calls
 * the game's hook. The BIOS waits for the vertical blank depend on that report, so
 * interrupts_start must run before them.
 */
#include "demo/runtime/interrupts.h"

#include "bios/abi.h"
#include "demo/runtime/cartridge.h"

namespace {

constexpr u32 DISPLAY_SOURCES = IRQ_VBLANK | IRQ_HBLANK | IRQ_VCOUNT;
constexpr u32 MASKED_IRQ_MODE = 0x92;
// The interrupt-disable bit is set in both modes, so the hook is not interrupted.
constexpr u32 MASKED_SYSTEM_MODE = 0x9F;

InterruptHook interrupt_hook;

// The stack of IRQ mode has only 160 bytes.
[[gnu::always_inline]] inline void call_in_system_mode(InterruptHook hook, u32 sources)
{
    register u32 r0 asm("r0") = sources;
    register InterruptHook r1 asm("r1") = hook;
    // The interrupted code may still need system mode's lr, so it is saved. Reading pc gives the
    // address two instructions on, the pop, where the hook returns.
    asm volatile("msr cpsr_c, %[system]\n"
                 "push {r1, lr}\n"
                 "mov lr, pc\n"
                 "bx r1\n"
                 "pop {r1, lr}\n"
                 "msr cpsr_c, %[irq]"
                 : "+r"(r0), "+r"(r1)
                 : [system] "i"(MASKED_SYSTEM_MODE), [irq] "i"(MASKED_IRQ_MODE)
                 : "r2", "r3", "r12", "cc", "memory");
}

IWRAM_CODE void handle_interrupt()
{
    const u32 sources = io16(REG_IE) & io16(REG_IF);
    io16(REG_IF) = sources;
    *memory_at<u16>(REGION_IWRAM, BIOS_RAM_IRQ_FLAGS) |= sources;
    if (interrupt_hook)
        call_in_system_mode(interrupt_hook, sources);
}

} // namespace

void interrupts_start(u32 sources, InterruptHook hook)
{
    // Nothing may arrive while the hook and the handler are half installed.
    io16(REG_IME) = 0;
    interrupt_hook = hook;
    *memory_at<volatile u32>(REGION_IWRAM, BIOS_RAM_IRQ_HANDLER) = reinterpret_cast<u32>(handle_interrupt);
    // DISPSTAT's three enable bits are in the same order as the sources.
    io16(REG_DISPSTAT) = io16(REG_DISPSTAT) | (sources & DISPLAY_SOURCES) * DISPSTAT_VBLANK_IRQ;
    io16(REG_IE) = sources;
    io16(REG_IME) = 1;
}
