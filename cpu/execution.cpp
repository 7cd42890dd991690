// The C++ half of the stubs. A service finds the register file complete and may change all of it. It answers
// through its StubCall: by leaving `resume` alone it returns into the block that called.
#include "cpu/execution.h"

#include "core/bus.h"
#include "core/host.h"
#include "core/memory.h"
#include "core/overload.h"
#include "core/timing.h"
#include "cpu/assembler.h"
#include "cpu/block_index.h"
#include "cpu/block_lookup.h"
#include "cpu/cache_flush.h"
#include "cpu/code_cache.h"
#include "cpu/guest_state.h"
#include "cpu/jump_cache.h"
#include "cpu/stub_layout.h"
#include "cpu/stubs.h"

#include <algorithm>
#include <utility>

static_assert(FRAME_PC == FRAME_SLOT(SLOT_PC) && FRAME_CPSR == FRAME_SLOT(SLOT_CPSR));
static_assert(FRAME_SIZE == FRAME_SLOT(SLOT_COUNT));
static_assert(STUB_THUMB_BIT == PSR_THUMB);
static_assert(STUB_PAGE_SHIFT == GUEST_PAGE_SHIFT && 1 << STUB_PAGE_INDEX_BITS == GUEST_PAGE_COUNT);
static_assert(STUB_TAG_DISTANCE == RAM_TAG_DISTANCE);
static_assert(STUB_ALERT_CODE_WRITTEN == ALERT_CODE_WRITTEN);

// Host r0, r1, ip and lr at the call of a stub. It lies at the start of the host frame.
struct StubCall {
    u32 r0;
    u32 r1;
    s32 cycle_counter; // the complement of the cycles left, counting up
    const u32* resume; // null leaves translated code

    u32 take_data_word() { return *resume++; }
};

namespace {

constexpr u32 IRQ_ANY_DMA = IRQ_DMA0 * 0b1111;
constexpr u32 IRQ_ENTRY_CPSR = PSR_IRQ_DISABLE | PSR_FIQ_DISABLE | PSR_MODE_IRQ;

// A DMA run inside a store asked for an interrupt, which waits for the registers to be written back.
bool interrupt_held;

CodeAddress in_current_state(u32 address)
{
    return {address, guest_slot(SLOT_CPSR) & PSR_THUMB ? InstructionSet::Thumb : InstructionSet::Arm};
}

void leave_translated_code(StubCall& call)
{
    move_register_file(register_file);
    call.resume = nullptr;
}

void resume_at(StubCall& call, u32 address)
{
    if (guest_ended)
        return leave_translated_code(call);

    // An interrupt's entry clears the flags in the slot, but its handler starts with those it interrupted.
    if (address == VECTOR_IRQ && guest_slot(SLOT_CPSR) == IRQ_ENTRY_CPSR)
        guest_slot(SLOT_CPSR) |= current_spsr() & PSR_FLAGS;

    const CodeAddress target = in_current_state(address);
    call.resume = target.set == InstructionSet::Arm ? lookup_arm_block(address) : lookup_thumb_block(address);
    if (call.resume)
        return remember_jump(target, call.resume);
    leave_translated_code(call);
    host_guest_stopped();
}

// A block is charged only where it is left, so it may run past its budget. What it ran past is the guest's
// time too: the events that it spans come at once, and the budget after them is shorter. A flush in the
// timing loop means that the host loaded a state, which owes nothing.
u32 run_events_for(u32 overrun)
{
    u32 budget = system_run_events();
    u32 sent_elsewhere = guest_slot(SLOT_PC_CHANGED);
    while (overrun >= budget && !guest_ended && !code_was_flushed) {
        overrun -= budget;
        budget = system_run_events();
        sent_elsewhere |= guest_slot(SLOT_PC_CHANGED);
    }
    guest_slot(SLOT_PC_CHANGED) = sent_elsewhere;
    return code_was_flushed ? budget : budget - overrun;
}

// SLOT_PC must say where the guest is going. Returns whether it still is, in the same translated code.
bool run_events(StubCall& call)
{
    const bool was_held = std::exchange(interrupt_held, false);
    if (was_held)
        request_interrupt(io16(REG_IF) & IRQ_ANY_DMA);
    // The counter passes 0 with the first cycle past the budget. Left earlier, the guest gives up the rest.
    const u32 overrun = call.cycle_counter < 0 ? 0 : call.cycle_counter + 1;
    call.cycle_counter = ~run_events_for(overrun);
    return !was_held && !guest_slot(SLOT_PC_CHANGED) && !code_was_discarded;
}

void run_events_before_branch(StubCall& call, u32 target)
{
    guest_slot(SLOT_PC) = target;
    if (!run_events(call))
        resume_at(call, guest_slot(SLOT_PC));
}

// Jumps test the budget as branches do, or a loop made of them would never reach the timing loop.
void jump_to(StubCall& call, u32 target)
{
    if (call.cycle_counter < 0 && !is_overloaded())
        return resume_at(call, target);
    guest_slot(SLOT_PC) = aligned(in_current_state(target)).address;
    run_events(call);
    resume_at(call, guest_slot(SLOT_PC));
}

template <class Unit>
StoreAlert write_over_code(u32 address, u32 value)
{
    store_over_code(work_ram_byte(address), address, Unit(value));
    return ALERT_NONE;
}

u32 merged(u32 old_value, u32 value, u32 mask)
{
    return (old_value & ~mask) | (value & mask);
}

// The user mode's registers are in the register file for as long as this object lives.
class UserBank {
public:
    UserBank() { cpu_switch_mode(MODE_USER); }
    ~UserBank() { cpu_switch_mode(mode_index); }

private:
    const u32 mode_index = guest_slot(SLOT_MODE_INDEX);
};

// The exit goes on to its target, which is in its own cache, and is linked to it unless that was flushed.
// Code that the game has written over since the exit was made is reached through the jump cache from then on.
void link_exit(StubCall& call, Stub unlinked_arm, Stub unlinked_thumb)
{
    u32* const branch = const_cast<u32*>(call.resume - 1);
    const CodeAddress target = in_current_state(call.r0);
    const CacheKind kind = cache_kind_of(target.address);
    const u32 flushes = cache_flushes(kind);
    resume_at(call, target.address);
    if (!call.resume || cache_flushes(kind) != flushes)
        return;
    if (!is_linkable(target))
        return call_from_running_branch(branch,
                                        target.set == InstructionSet::Arm ? unlinked_arm : unlinked_thumb);
    link_running_branch(branch, call.resume);
    note_link_to(target);
}

} // namespace

extern "C" {

void stub_enter(u32 budget);

void serve_entry(StubCall& call)
{
    move_register_file(reinterpret_cast<u32*>(&call) + FRAME_REGISTER_FILE / sizeof(u32));
    guest_ended = false;
    interrupt_held = false;

    // A state can have been saved while the guest was waiting for an interrupt.
    if (guest_slot(SLOT_HALT_STATE) != CPU_RUNNING)
        run_events(call);
    resume_at(call, guest_slot(SLOT_PC));
}

// The exit returns to an instruction that puts N and Z back from r0, then to its link and its target's
// address. When the two are set at once, the flags go back here, and the exit is not returned to.
void serve_branch_timeout(StubCall& call)
{
    // Before anything that could throw the exit's code away.
    sample_exit(const_cast<u32*>(call.resume + 1));
    const u32 kept_flags = call.r0;
    const u32 target = call.resume[2];
    const u32 n_and_z = (kept_flags & PSR_N) | (kept_flags & 1 ? 0 : PSR_Z);
    guest_slot(SLOT_CPSR) = merged(guest_slot(SLOT_CPSR), n_and_z, PSR_N | PSR_Z);
    if (n_and_z != (PSR_N | PSR_Z))
        return run_events_before_branch(call, target);

    guest_slot(SLOT_PC) = target;
    if (call.cycle_counter >= 0)
        run_events(call);
    resume_at(call, guest_slot(SLOT_PC));
}

void serve_idle_branch(StubCall& call)
{
    run_events_before_branch(call, call.take_data_word());
}

void serve_jump(StubCall& call)
{
    jump_to(call, call.r0);
}

void serve_link_branch(StubCall& call)
{
    link_exit(call, stub_unlinked_branch_arm, stub_unlinked_branch_thumb);
}

void serve_link_idle(StubCall& call)
{
    link_exit(call, stub_unlinked_idle_arm, stub_unlinked_idle_thumb);
}

void serve_exception_return(StubCall& call)
{
    guest_slot(SLOT_CPSR) = current_spsr();
    jump_to(call, after_exception_return(call.r0));
}

// MSR cannot change the state, so the T bit must go on telling the truth about it.
void serve_write_cpsr(StubCall& call)
{
    const u32 mask = call.r1 & ~PSR_THUMB;
    const u32 value = merged(guest_slot(SLOT_CPSR), call.r0, mask);
    const u32 next_instruction = call.take_data_word() + instruction_size(InstructionSet::Arm);
    if (const u32 vector = after_cpsr_write(value, mask, next_instruction))
        resume_at(call, vector);
}

void serve_write_spsr(StubCall& call)
{
    current_spsr() = merged(current_spsr(), call.r0, call.r1);
}

void serve_read_spsr(StubCall& call)
{
    call.r0 = current_spsr();
}

void serve_read_user_register(StubCall& call)
{
    const UserBank user_bank;
    call.r1 = guest_slot(call.r1);
}

void serve_write_user_register(StubCall& call)
{
    const UserBank user_bank;
    guest_slot(call.r1) = call.r0;
}

void serve_swi(StubCall& call)
{
    const u32 cpsr = guest_slot(SLOT_CPSR);
    cpu_switch_mode(MODE_SUPERVISOR);
    current_spsr() = cpsr;
    guest_slot(SLOT_LR) = call.take_data_word();
    guest_slot(SLOT_CPSR) = (cpsr & ~(PSR_MODE | PSR_THUMB)) | PSR_IRQ_DISABLE | PSR_MODE_SUPERVISOR;
    bios_map_readable();
}

// Not a service: the register file is incomplete here, so no interrupt may be entered. The result also
// reports what an unchecked store before this one had to leave pending.
StoreAlert store_through_bus(u32 address, u32 value, StoreAlert (*bus_write)(u32, u32))
{
    const u32 cpsr = guest_slot(SLOT_CPSR);
    guest_slot(SLOT_CPSR) = cpsr | PSR_IRQ_DISABLE;
    const StoreAlert alert = bus_write(address, value);
    guest_slot(SLOT_CPSR) = cpsr;

    interrupt_held |= alert == ALERT_IRQ;
    if (interrupt_held)
        return ALERT_IRQ;
    return alert == ALERT_NONE && code_was_discarded ? ALERT_CODE_WRITTEN : alert;
}

// A store over translated code, which is thrown away only if the store changes it.
StoreAlert write_over_code8(u32 address, u32 value)
{
    return write_over_code<u8>(address, value);
}

StoreAlert write_over_code16(u32 address, u32 value)
{
    return write_over_code<u16>(address, value);
}

StoreAlert write_over_code32(u32 address, u32 value)
{
    return write_over_code<u32>(address, value);
}

// After a store, SLOT_PC is the address of the next instruction.
void serve_store_alert(StubCall& call)
{
    run_events(call);
    resume_at(call, guest_slot(SLOT_PC));
}

// The store's own block goes on unless it was thrown away.
void serve_code_written(StubCall& call)
{
    if (is_overloaded())
        run_events(call);
    else if (!is_dead_code(call.resume)) {
        code_was_discarded = false;
        return void(call.take_data_word());
    }
    resume_at(call, guest_slot(SLOT_PC));
}
}

void enter_translated_code(u32 budget)
{
    if (make_caches_executable())
        stub_enter(budget);
    else
        host_guest_stopped();
}
