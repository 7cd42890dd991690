// The hand-written routines that translated code calls (glue_stubs.S, jump_stubs.S, memory_stubs.S).
//
// Arguments go in r0 and r1 and a result comes back in r0. Some stubs take a guest address from a data word
// behind the call, and return behind that word. A stub keeps r9, sp and the flags, and may change r0-r2, r10,
// fp and lr. Any stub that can reach the core may go on in another block in place of returning.
#pragma once

extern "C" {

// Direct branches. These run the timing loop: the first pair finds the branch's target in the word before the
// call, the second in its data word.
void stub_branch_timeout_arm();
void stub_branch_timeout_thumb();
void stub_idle_branch_arm();
void stub_idle_branch_thumb();

// Called in place of the final branch of those two exits, for as long as it is not linked to a block. Within
// one cache, the link is made when the branch is first taken; the others jump through a lookup every time.
void stub_link_branch();
void stub_link_idle();
void stub_unlinked_branch_arm();
void stub_unlinked_branch_thumb();
void stub_unlinked_idle_arm();
void stub_unlinked_idle_thumb();

// The entry of a block that has been thrown away calls these, with its own address in the data word.
void stub_reenter_arm();
void stub_reenter_thumb();

// Jumps to the guest address in r0.
void stub_jump_arm();
void stub_jump_thumb();
void stub_bx_from_arm();
void stub_bx_from_thumb();
void stub_exception_return();

// The writes take the value and a field mask; the data word of the first is the instruction's address.
void stub_write_cpsr();
void stub_write_spsr();
void stub_read_spsr();

// The user mode's register number r1: read into r1 with r0 kept, or written from r0.
void stub_read_user_register();
void stub_write_user_register();

// The data word is the return address. Both come back in ARM state.
void stub_swi_arm();
void stub_swi_thumb();

void stub_bios_div_arm();
void stub_bios_div_thumb();

// The data word is the program counter as the load sees it.
void stub_load_u8();
void stub_load_s8();
void stub_load_u16();
void stub_load_s16();
void stub_load32();

// The data word is the address of the next instruction.
void stub_store8();
void stub_store16();
void stub_store32();

// For the words of a block transfer but the last: it has no data word and always returns. What it overwrites
// is thrown away at once, but the last word's stub leaves the block for it.
void stub_store32_nocheck();
void stub_store32_last();

// The same stubs, for a block that has looked the page up itself and not found it, or found translated code
// under a store: they do not look again.
void stub_load_u8_missed();
void stub_load_s8_missed();
void stub_load_u16_missed();
void stub_load_s16_missed();
void stub_load32_missed();
void stub_store8_missed();
void stub_store16_missed();
void stub_store32_missed();
void stub_store32_last_missed();

// The single transfers' stubs again, for a block that has looked the page up itself where the guest may still
// read N and Z. It has kept the guest's flags in fp, as mrs gives them, and these put them back first.
void stub_load_u8_flags_in_fp();
void stub_load_s8_flags_in_fp();
void stub_load_u16_flags_in_fp();
void stub_load_s16_flags_in_fp();
void stub_load32_flags_in_fp();
void stub_store8_flags_in_fp();
void stub_store16_flags_in_fp();
void stub_store32_flags_in_fp();
}
