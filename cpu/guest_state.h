// The guest processor as it stands outside translated code: its registers and modes, and its way into an
// interrupt.
#pragma once

#include "core/state_fields.h"
#include "core/types.h"

// Slots 0-15 of the register file are r0-r15 of the current mode. A state load overwrites every slot.
constexpr unsigned SLOT_SP = 13;
constexpr unsigned SLOT_LR = 14;
constexpr unsigned SLOT_PC = 15;
constexpr unsigned SLOT_CPSR = 20;
constexpr unsigned SLOT_MODE_INDEX = 29;
constexpr unsigned SLOT_HALT_STATE = 30;
constexpr unsigned SLOT_PC_CHANGED = 31; // do not go back to the block that called: look SLOT_PC up
constexpr unsigned SLOT_COUNT = 64;

constexpr u32 PSR_MODE = 0x1F;
constexpr u32 PSR_THUMB = 0x20;
constexpr u32 PSR_FIQ_DISABLE = 0x40;
constexpr u32 PSR_IRQ_DISABLE = 0x80;
constexpr u32 PSR_CONTROL = 0xFF;
constexpr u32 PSR_FLAGS = 0xF0000000;
constexpr u32 PSR_N = 0x80000000;
constexpr u32 PSR_Z = 0x40000000;

constexpr u32 PSR_MODE_USER = 0x10;
constexpr u32 PSR_MODE_FIQ = 0x11;
constexpr u32 PSR_MODE_IRQ = 0x12;
constexpr u32 PSR_MODE_SUPERVISOR = 0x13;
constexpr u32 PSR_MODE_ABORT = 0x17;
constexpr u32 PSR_MODE_UNDEFINED = 0x1B;
constexpr u32 PSR_MODE_SYSTEM = 0x1F;

constexpr u32 VECTOR_SWI = 0x08;
constexpr u32 VECTOR_IRQ = 0x18;

// The banks of registers. System mode shares the user's.
enum ModeIndex : u32 {
    MODE_USER,
    MODE_IRQ,
    MODE_FIQ,
    MODE_SUPERVISOR,
    MODE_ABORT,
    MODE_UNDEFINED,
    MODE_INVALID, // any mode number that the processor does not define
    MODE_COUNT,
};

enum HaltState : u32 { CPU_RUNNING, CPU_HALTED, CPU_STOPPED };

constexpr unsigned FIRST_BANKED_SLOT = 8;
constexpr unsigned BANK_SIZE = SLOT_PC - FIRST_BANKED_SLOT;

// The register file lies in `register_file` until translated code moves it into its stack frame.
extern u32 register_file[SLOT_COUNT];
extern u32* register_file_ptr;

// r8-r14 of the modes that are not current.
extern u32 banked_registers[MODE_COUNT][BANK_SIZE];

// MODE_INVALID's entry is there only to be harmless; it is not saved.
extern u32 spsr_table[MODE_COUNT];

// Raised by `guest_end`; lowered by `cpu_reset` and on the way into translated code.
extern bool guest_ended;

inline u32& guest_slot(unsigned slot)
{
    return register_file_ptr[slot];
}

inline u32& current_spsr()
{
    return spsr_table[guest_slot(SLOT_MODE_INDEX)];
}

void cpu_reset();

// For the host, inside a hand-off: the guest runs no further, and `enter_translated_code` returns.
void guest_end();

// Sets the sources in IF, and enters the interrupt if one of them may be taken. The register file must be
// complete.
void request_interrupt(u32 sources);

void cpu_state_fields(StateFields& state);

extern "C" {

// Copies the slots in use to room for SLOT_COUNT, clears the rest, and points `register_file_ptr` there.
void move_register_file(u32* destination);

void cpu_switch_mode(u32 mode_index);

// SLOT_CPSR has been restored from the SPSR. Returns where to go on: `target`, or VECTOR_IRQ.
u32 after_exception_return(u32 target);

// Stores the CPSR, of which the bytes in `mask` were written. Returns 0 to carry on, or VECTOR_IRQ.
u32 after_cpsr_write(u32 value, u32 mask, u32 pc);

// BIOS call 6: r0 / r1 gives the quotient in r0, the remainder in r1 and the quotient's magnitude in r3.
void bios_div();
}
