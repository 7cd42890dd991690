/*
 * Swaps the guest's live registers with per-mode banks as modes change, and takes interrupts.
 * `register_file_ptr` says where the live slots are, and `move_register_file` repoints it. The
 * mode index is kept apart from the CPSR's mode bits: after an exception return or a CPSR write,
 * `apply_control_bits` brings the banks into line with the new CPSR, then looks for a waiting
 * interrupt. A new request and such a change of control bits both enter through `enter_irq_mode`.
 */
#include "cpu/guest_state.h"

#include "core/memory.h"

#include <algorithm>
#include <array>

u32 register_file[SLOT_COUNT];
u32* register_file_ptr = register_file;
u32 banked_registers[MODE_COUNT][BANK_SIZE];
u32 spsr_table[MODE_COUNT];
bool guest_ended;

namespace {

constexpr unsigned SLOTS_IN_USE = 32;

// Where the BIOS would have left the stacks, had its start-up code been run.
constexpr u32 USER_STACK = 0x03007F00;
constexpr u32 IRQ_STACK = 0x03007FA0;
constexpr u32 SUPERVISOR_STACK = 0x03007FE0;

constexpr auto mode_index_table = [] {
    std::array<ModeIndex, PSR_MODE + 1> table;
    table.fill(MODE_INVALID);
    table[PSR_MODE_USER] = MODE_USER;
    table[PSR_MODE_FIQ] = MODE_FIQ;
    table[PSR_MODE_IRQ] = MODE_IRQ;
    table[PSR_MODE_SUPERVISOR] = MODE_SUPERVISOR;
    table[PSR_MODE_ABORT] = MODE_ABORT;
    table[PSR_MODE_UNDEFINED] = MODE_UNDEFINED;
    table[PSR_MODE_SYSTEM] = MODE_USER;
    return table;
}();

// Only FIQ mode has r8-r12 of its own: the other modes share the user's.
u32& banked(u32 mode_index, unsigned slot)
{
    // In IRQ mode, slot 10 is found at [MODE_USER][2], but slot 13 at [MODE_IRQ][5].
    const u32 owner = slot < SLOT_SP && mode_index != MODE_FIQ ? MODE_USER : mode_index;
    return banked_registers[owner][slot - FIRST_BANKED_SLOT];
}

bool may_take_interrupt(u32 sources)
{
    return (sources & io16(REG_IE)) && io16(REG_IME) && !(guest_slot(SLOT_CPSR) & PSR_IRQ_DISABLE);
}

void enter_irq_mode(u32 resume_address)
{
    // The switch banks the old r14 before LR is overwritten, and leaves SLOT_CPSR alone, so the
    // SPSR still receives the interrupted CPSR.
    cpu_switch_mode(MODE_IRQ);
    guest_slot(SLOT_LR) = resume_address + 4;
    spsr_table[MODE_IRQ] = guest_slot(SLOT_CPSR);
    guest_slot(SLOT_CPSR) = PSR_MODE_IRQ | PSR_IRQ_DISABLE | PSR_FIQ_DISABLE;
}

// Acts on a new control byte in the CPSR. Returns whether that let a waiting interrupt in.
bool apply_control_bits(u32 resume_address)
{
    cpu_switch_mode(mode_index_table[guest_slot(SLOT_CPSR) & PSR_MODE]);
    // Tests all of IF, since a source may have been waiting since before the interrupt disable bit
    // was cleared.
    if (!may_take_interrupt(io16(REG_IF)))
        return false;
    enter_irq_mode(resume_address);
    return true;
}

} // namespace

void cpu_reset()
{
    std::fill_n(register_file_ptr, SLOT_PC, 0);
    guest_slot(SLOT_SP) = USER_STACK;
    guest_slot(SLOT_PC) = region_start(REGION_ROM);
    guest_slot(SLOT_CPSR) = PSR_MODE_SYSTEM;
    guest_slot(SLOT_MODE_INDEX) = MODE_USER;
    guest_slot(SLOT_HALT_STATE) = CPU_RUNNING;
    guest_slot(SLOT_PC_CHANGED) = 0;
    guest_ended = false;

    banked(MODE_USER, SLOT_SP) = USER_STACK;
    banked(MODE_IRQ, SLOT_SP) = IRQ_STACK;
    banked(MODE_FIQ, SLOT_SP) = IRQ_STACK;
    banked(MODE_SUPERVISOR, SLOT_SP) = SUPERVISOR_STACK;
}

void guest_end()
{
    guest_ended = true;
    // Keeps `run_events` from reporting that the calling block may go on, so `resume_at` is
    // reached and sees `guest_ended`.
    guest_slot(SLOT_PC_CHANGED) = 1;
}

void move_register_file(u32* destination)
{
    std::memmove(destination, register_file_ptr, SLOTS_IN_USE * sizeof(u32));
    std::fill(destination + SLOTS_IN_USE, destination + SLOT_COUNT, 0);
    register_file_ptr = destination;
}

void cpu_switch_mode(u32 mode_index)
{
    const u32 old_index = guest_slot(SLOT_MODE_INDEX);
    if (mode_index == old_index)
        return;

    const bool fiq_involved = mode_index == MODE_FIQ || old_index == MODE_FIQ;
    // Between user and IRQ only r13 and r14 are swapped; from FIQ to IRQ r8-r12 move too, and come
    // from the user's bank.
    for (unsigned slot = fiq_involved ? FIRST_BANKED_SLOT : SLOT_SP; slot <= SLOT_LR; ++slot) {
        banked(old_index, slot) = guest_slot(slot);
        guest_slot(slot) = banked(mode_index, slot);
    }
    guest_slot(SLOT_MODE_INDEX) = mode_index;
}

void request_interrupt(u32 sources)
{
    io16(REG_IF) |= sources;
    // A source refused here stays in IF, where `apply_control_bits` can find it later.
    if (!may_take_interrupt(sources))
        return;

    enter_irq_mode(guest_slot(SLOT_PC));
    guest_slot(SLOT_PC) = VECTOR_IRQ;
    guest_slot(SLOT_HALT_STATE) = CPU_RUNNING;
    guest_slot(SLOT_PC_CHANGED) = 1;
    bios_open_bus = BIOS_OPEN_BUS_AFTER_IRQ;
    bios_map_readable();
}

u32 after_exception_return(u32 target)
{
    return apply_control_bits(target) ? VECTOR_IRQ : target;
}

u32 after_cpsr_write(u32 value, u32 mask, u32 pc)
{
    guest_slot(SLOT_CPSR) = value;
    // A write to the flags alone changes neither the mode nor the interrupt disable bit, so it
    // skips the check.
    return (mask & PSR_CONTROL) && apply_control_bits(pc) ? VECTOR_IRQ : 0;
}

void bios_div()
{
    const s32 dividend = s32(guest_slot(0));
    const s32 divisor = s32(guest_slot(1));

    // Two divisions would fault the host. By zero gives the dividend's sign, and -2^31 / -1 wraps.
    u32 quotient;
    if (divisor == 0)
        quotient = dividend < 0 ? -1 : 1;
    else if (divisor == -1)
        quotient = -u32(dividend);
    else
        quotient = dividend / divisor;

    guest_slot(0) = quotient;
    // -7 / 2 leaves -3, -1 and 3 in r0, r1 and r3. With a divisor of zero the remainder is the
    // whole dividend.
    guest_slot(1) = dividend - quotient * divisor;
    guest_slot(3) = s32(quotient) < 0 ? -quotient : quotient;
}

void cpu_state_fields(StateFields& state)
{
    const u8* slots = state.block(register_file_ptr, SLOT_COUNT * sizeof(u32));
    // The mode index subscripts the banks and the SPSR table, so one out of range would reach
    // outside both.
    state.require(state.read<u32>(slots + SLOT_MODE_INDEX * sizeof(u32)) < MODE_COUNT);
    state.require(state.read<u32>(slots + SLOT_HALT_STATE * sizeof(u32)) <= CPU_STOPPED);
    state.block(spsr_table, MODE_INVALID * sizeof(u32));
    state.field(banked_registers);
}
