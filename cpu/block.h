// The block being translated, and the forms of host code that the ARM and Thumb emitters share: where guest
// registers live, how cycles are charged, how memory is reached and how a block is left.
//
// The guest's flags are the host's, so nothing here may change them, but for N and Z where the guest sets
// both again before it reads either; and for what it puts back before the guest can see it, as a memory
// access does.
#pragma once

#include "cpu/assembler.h"
#include "cpu/block_scan.h"
#include "cpu/code_address.h"
#include "cpu/held_literals.h"
#include "cpu/place_runs.h"

#include <algorithm>
#include <span>

constexpr u32 GUEST_SP = 13;
constexpr u32 GUEST_LR = 14;
constexpr u32 GUEST_PC = 15;
constexpr u32 GUEST_REGISTERS = 16;

// What a single transfer costs beyond its fetch, wherever its data is. A block transfer costs 1 a register.
constexpr u32 LOAD_CYCLES = 2;
constexpr u32 STORE_CYCLES = 1;

// A direct branch, and the host word that is to be pointed at its target's code.
struct BranchPatch {
    CodeAddress target;
    u32* word;
    bool linkable; // to a block of the same cache, neither of them over code that the game writes over
};

class Block {
public:
    // The host code is written from `entry` on, and does not fit if an instruction's code passes `limit`, or
    // if the immediate pool has no room for its immediates.
    Block(CodeAddress start, u32 max_instructions, u32* entry, const u32* limit);

    // The steps of a translation, in order.
    std::span<InsnRecord> scan();
    void begin_instruction(InsnRecord& insn);
    bool is_past_limit() const { return code.here() > limit || !pool_has_room; }
    void close();

    u32 end_address() const { return insns.back().address + instruction_size(start.set); }
    // The words of work RAM that the block took as constants, in the first mirror.
    std::span<const u32> literals() const { return {literal_list.data(), literal_count}; }
    u32 instruction_count() const { return insns.size(); }
    std::span<const BranchPatch> branches() const { return {branch_patch.data(), branch_count}; }

    // The host code of the block's instruction at `place`, or null when it has none there.
    const u32* host_code_at(CodeAddress place) const;

    // Guest registers, and the other slots of the register file. Translated code does not keep the slot of
    // r15 up to date: where it is an operand, the `pc` forms build its value as a constant.
    bool is_in_host_register(u32 guest) const;
    HostReg source(u32 guest, HostReg scratch);
    HostReg source(u32 guest, HostReg scratch, u32 pc);
    HostReg destination(u32 guest, HostReg scratch = R0) const;
    void read_guest(HostReg host, u32 guest);
    void read_guest(HostReg host, u32 guest, u32 pc);
    void write_guest(u32 guest, HostReg host);

    // Code that the game has written over before is likely to be written again, with other immediates.
    bool is_rewritten() const { return rewritten; }
    // Loads into `scratch` an immediate that code written anew keeps in the pool (cpu/immediate_pool.h).
    Operand pooled_immediate(HostReg scratch, Immediate immediate);
    // The places of the pool it took from the scan on; those its instructions use, one each in their order;
    // and those beyond them.
    PlaceRun taken_pool_places() const { return pool_places; }
    PlaceRun used_pool_places() const { return {pool_places.first, pooled_count}; }
    PlaceRun unused_pool_places() const
    {
        return {pool_places.first + pooled_count, pool_places.count - pooled_count};
    }
    // Whether the translation may be kept for its shape, once the game has written other code in its place.
    // Its shape holds neither its literal pool nor the immediates of its code.
    bool may_be_kept() const;

    // Computes into a guest register, through r0 when it has no host register. A test only sets the flags.
    void compute(AluOp op, u32 guest, HostReg n, Operand operand, Flags flags);

    // Memory accesses, at the address in r0. A load leaves its result there and a store takes r1.
    void call_with_word(Stub stub, u32 word);
    void load(Stub stub);
    void store(Stub stub);

    // Loads into r0 a word of the code's own literal pool, where it can as a constant. A word of work RAM
    // that a store has changed since a block took it is a variable, and is loaded as it runs.
    void load_literal(u32 address);

    // The accesses of a block transfer, whose first word's address is in r9.
    void address_word(u32 index);
    void load_word();
    void store_word(bool is_last);

    // Cycles are summed here, and charged to the cycle counter before paths part or meet.
    void add_cycles(u32 cycles) { pending_cycles += cycles; }
    void charge();

    // The code between these two runs only under the condition.
    void begin_condition(Condition condition);
    void end_condition();

    // Exits. The jumps take their guest address from r0.
    void branch_exit(CodeAddress target);
    void jump_exit(Stub stub);
    void exception_return_exit();
    void software_interrupt(u32 call);

    Assembler code;

private:
    u32 next_address() const { return address + instruction_size(start.set); }
    bool takes_as_constant(u32 literal);
    void add_to_cycle_counter(AluOp op, u32 cycles);
    void charge_for_jump();
    void test_budget(Stub timeout);
    void take_pool_places();
    void make_load(Stub stub, bool may_keep_flags);
    void make_store(Stub stub, bool may_keep_flags);
    void keep_flags();
    void restore_flags();
    void look_up_page(u32 map_slot, u32 size);
    template <class Call>
    void access_or_call(const Call& call, Transfer transfer, HostReg value, HostReg host,
                        u32* slow = nullptr);
    void host_address(HostReg d);

    const CodeAddress start;
    const u32 max_instructions;
    const u32* const limit;
    std::span<InsnRecord> insns;

    std::array<BranchPatch, MAX_BLOCK_EXITS> branch_patch;
    u32 branch_count = 0;

    u32 address = 0;      // of the current instruction
    bool nz_free = false; // of the current instruction
    std::array<u32, MAX_BLOCK_LITERALS> literal_list;
    u32 literal_count = 0;
    bool fp_keeps_flags = false;
    bool previous_keeps_kept_flags = false;
    bool rewritten = false;
    PlaceRun pool_places;
    u32 pooled_count = 0;
    bool holds_immediates = false;
    bool pool_has_room = true;
    bool falls_through = true;
    u32 pending_cycles = 0;
    u32* skip_branch = nullptr;
};

// A software interrupt leaves for the BIOS, unless its call is one that is done inside the block.
std::optional<CodeAddress> software_interrupt_target(u32 call);
