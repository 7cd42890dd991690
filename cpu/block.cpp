#include "cpu/block.h"

#include "bios/abi.h"
#include "core/gamedb.h"
#include "core/memory.h"
#include "core/overload.h"
#include "cpu/arm_insn.h"
#include "cpu/block_index.h"
#include "cpu/code_cache.h"
#include "cpu/guest_state.h"
#include "cpu/immediate_pool.h"
#include "cpu/ram_tags.h"
#include "cpu/stub_layout.h"
#include "cpu/stubs.h"
#include "cpu/thumb_insn.h"

#include <algorithm>
#include <bit>
#include <ranges>

namespace {

// The guest registers in host r3 to r8, as a bit for each. stub_macros.inc must agree.
constexpr u32 ARM_HOST_REGISTERS = 1 << 0 | 1 << 1 | 1 << 6 | 1 << 9 | 1 << 12 | 1 << 14;
constexpr u32 THUMB_HOST_REGISTERS = 1 << 0 | 1 << 1 | 1 << 2 | 1 << 3 | 1 << 4 | 1 << 5;

// The host register of each guest register in the map, in order from r3, and r0 for the others.
constexpr std::array<HostReg, GUEST_REGISTERS> host_registers_of(u32 map)
{
    std::array<HostReg, GUEST_REGISTERS> registers{};
    u32 next = R3;
    for (u32 guest = 0; guest < GUEST_REGISTERS; ++guest)
        registers[guest] = bit(map, guest) ? HostReg(next++) : R0;
    return registers;
}

// What differs between ARM and Thumb state.
struct StateConventions {
    u32 host_register_map;
    std::array<HostReg, GUEST_REGISTERS> host_registers;
    Stub branch_timeout;
    Stub unlinked_branch;
    Stub idle_branch;
    Stub unlinked_idle;
    Stub jump;
    Stub swi;
    Stub bios_div;
};

constexpr StateConventions ARM_STATE = {
    .host_register_map = ARM_HOST_REGISTERS,
    .host_registers = host_registers_of(ARM_HOST_REGISTERS),
    .branch_timeout = stub_branch_timeout_arm,
    .unlinked_branch = stub_unlinked_branch_arm,
    .idle_branch = stub_idle_branch_arm,
    .unlinked_idle = stub_unlinked_idle_arm,
    .jump = stub_jump_arm,
    .swi = stub_swi_arm,
    .bios_div = stub_bios_div_arm,
};

constexpr StateConventions THUMB_STATE = {
    .host_register_map = THUMB_HOST_REGISTERS,
    .host_registers = host_registers_of(THUMB_HOST_REGISTERS),
    .branch_timeout = stub_branch_timeout_thumb,
    .unlinked_branch = stub_unlinked_branch_thumb,
    .idle_branch = stub_idle_branch_thumb,
    .unlinked_idle = stub_unlinked_idle_thumb,
    .jump = stub_jump_thumb,
    .swi = stub_swi_thumb,
    .bios_div = stub_bios_div_thumb,
};

const StateConventions& conventions(InstructionSet set)
{
    return set == InstructionSet::Arm ? ARM_STATE : THUMB_STATE;
}

struct AccessCycles {
    u8 halfword;
    u8 word;
};

// By region. An instruction costs what it takes to fetch it.
constexpr AccessCycles access_cycle_table[REGION_COUNT] = {
    {1, 1}, {1, 1}, {3, 6}, {1, 1}, {1, 1},  {1, 2},  {1, 2}, {1, 2},
    {3, 6}, {3, 6}, {5, 9}, {5, 9}, {9, 17}, {9, 17}, {0, 0}, {0, 0},
};

constexpr CodeAddress SWI_HANDLER = {VECTOR_SWI, InstructionSet::Arm};

// The accesses that a block makes itself, and leaves to their stubs when the page maps do not have the
// address: to an entry past the stub's own lookup, which would only miss again, and cost an emulated host
// one more jump that it must look up. Where the guest may still read N and Z, the block keeps the flags in fp
// and calls the entry that puts them back first; but there a block transfer's words all go to their stubs,
// since each would take some 20 host words, which an emulated host translates again whenever the code is
// translated again.
struct InlineAccess {
    Stub stub;
    Stub missed;
    Stub flags_in_fp;
    Transfer transfer;
    u32 size;
};

constexpr InlineAccess INLINE_LOADS[] = {
    {stub_load_u8, stub_load_u8_missed, stub_load_u8_flags_in_fp, Transfer::LoadByte, 1},
    {stub_load_s8, stub_load_s8_missed, stub_load_s8_flags_in_fp, Transfer::LoadSignedByte, 1},
    {stub_load_u16, stub_load_u16_missed, stub_load_u16_flags_in_fp, Transfer::LoadHalfword, 2},
    {stub_load_s16, stub_load_s16_missed, stub_load_s16_flags_in_fp, Transfer::LoadSignedHalfword, 2},
    {stub_load32, stub_load32_missed, stub_load32_flags_in_fp, Transfer::LoadWord, 4},
};

constexpr InlineAccess INLINE_STORES[] = {
    {stub_store8, stub_store8_missed, stub_store8_flags_in_fp, Transfer::StoreByte, 1},
    {stub_store16, stub_store16_missed, stub_store16_flags_in_fp, Transfer::StoreHalfword, 2},
    {stub_store32, stub_store32_missed, stub_store32_flags_in_fp, Transfer::StoreWord, 4},
    {stub_store32_nocheck, stub_store32_nocheck, nullptr, Transfer::StoreWord, 4},
    {stub_store32_last, stub_store32_last_missed, nullptr, Transfer::StoreWord, 4},
};

const InlineAccess& inline_access(std::span<const InlineAccess> accesses, Stub stub)
{
    return *std::ranges::find(accesses, stub, &InlineAccess::stub);
}

// Whether fp may go on keeping the flags past the instruction: it changes neither them nor fp, and its
// access, if it has one, puts them back. A block transfer calls stubs, which may change fp.
bool keeps_kept_flags(InstructionSet set, const InsnRecord& insn)
{
    if (set == InstructionSet::Arm) {
        const ArmInsn arm{insn.address, insn.word};
        const NzUse use = nz_use(arm);
        return !use.reads && !use.sets && arm.form() != ArmForm::BlockTransfer;
    }
    const ThumbInsn thumb{insn.address, insn.word};
    switch (thumb.form()) {
    case ThumbForm::Push:
    case ThumbForm::Pop:
    case ThumbForm::StoreMultiple:
    case ThumbForm::LoadMultiple:
    case ThumbForm::Undefined: return false;
    default: {
        const NzUse use = nz_use(thumb);
        return !use.reads && !use.sets;
    }
    }
}

// The address bits beyond the maps, and those that a misaligned access of `size` bytes has, as an operand.
constexpr Immediate beyond_the_maps(u32 size)
{
    return {0x0F | (size - 1) << 4, 4};
}

} // namespace

Block::Block(CodeAddress start, u32 max_instructions, u32* entry, const u32* limit)
    : code(entry), start(start), max_instructions(max_instructions), limit(limit)
{
}

// Also finds the instructions after whose accesses N and Z are free, and whether the game has written over
// the code before.
std::span<InsnRecord> Block::scan()
{
    insns = scan_block(start, max_instructions);
    rewritten =
        cache_kind_of(start.address) == CACHE_RAM && std::ranges::any_of(insns, [](const InsnRecord& insn) {
            return is_rewritten_ram_code(insn.address);
        });
    if (rewritten && start.set == InstructionSet::Arm)
        take_pool_places();
    // Whatever comes after the block may read the flags.
    bool nz_live = true;
    for (InsnRecord& insn : std::views::reverse(insns)) {
        const NzUse use = start.set == InstructionSet::Arm ? nz_use(ArmInsn{insn.address, insn.word})
                                                           : nz_use(ThumbInsn{insn.address, insn.word});
        insn.nz_free = !nz_live && !use.reads;
        nz_live = use.reads || (nz_live && !use.sets);
    }
    work_owed += insns.size() * WORK_PER_TRANSLATED_INSTRUCTION;
    return insns;
}

void Block::begin_instruction(InsnRecord& insn)
{
    // A branch arrives with nothing pending, and outside any condition.
    if (insn.is_branch_target) {
        charge();
        end_condition();
    }
    insn.host_code = code.here();
    address = insn.address;
    nz_free = insn.nz_free;
    falls_through = true;
    fp_keeps_flags &= previous_keeps_kept_flags;
    previous_keeps_kept_flags = keeps_kept_flags(start.set, insn);

    const AccessCycles& cycles = access_cycle_table[region_of(address)];
    add_cycles(start.set == InstructionSet::Arm ? cycles.word : cycles.halfword);
}

// The charge matters: code that runs off the end of a work RAM comes round again, without any branch.
void Block::close()
{
    end_condition();
    if (!falls_through)
        return;
    code.load_constant(R0, end_address());
    jump_exit(conventions(start.set).jump);
}

const u32* Block::host_code_at(CodeAddress place) const
{
    const u32 index = (place.address - start.address) / instruction_size(start.set);
    return place.set == start.set && index < insns.size() ? insns[index].host_code : nullptr;
}

bool Block::is_in_host_register(u32 guest) const
{
    return bit(conventions(start.set).host_register_map, guest);
}

HostReg Block::destination(u32 guest, HostReg scratch) const
{
    return is_in_host_register(guest) ? conventions(start.set).host_registers[guest] : scratch;
}

HostReg Block::source(u32 guest, HostReg scratch)
{
    if (!is_in_host_register(guest))
        code.ldr(scratch, SP, FRAME_SLOT(guest));
    return destination(guest, scratch);
}

HostReg Block::source(u32 guest, HostReg scratch, u32 pc)
{
    if (guest != GUEST_PC)
        return source(guest, scratch);
    code.load_constant(scratch, pc);
    return scratch;
}

void Block::read_guest(HostReg host, u32 guest)
{
    if (const HostReg holder = source(guest, host); holder != host)
        code.mov(host, holder);
}

void Block::read_guest(HostReg host, u32 guest, u32 pc)
{
    if (guest == GUEST_PC)
        code.load_constant(host, pc);
    else
        read_guest(host, guest);
}

void Block::write_guest(u32 guest, HostReg host)
{
    if (!is_in_host_register(guest))
        code.str(host, SP, FRAME_SLOT(guest));
    else if (const HostReg holder = destination(guest); holder != host)
        code.mov(holder, host);
}

void Block::compute(AluOp op, u32 guest, HostReg n, Operand operand, Flags flags)
{
    const HostReg d = destination(guest);
    code.alu(op, d, n, operand, flags);
    if (!is_test(op))
        write_guest(guest, d);
}

// A place for each instruction that may pool its immediate, in a row; those it does not use go back after.
void Block::take_pool_places()
{
    const auto pools = [](const InsnRecord& insn) { return has_pooled_immediate({insn.address, insn.word}); };
    const u32 count = std::ranges::count_if(insns, pools);
    const std::optional<u32> first = take_pool_slots(count);
    pool_has_room = first.has_value();
    pool_places = {first.value_or(0), first ? count : 0};
}

Operand Block::pooled_immediate(HostReg scratch, Immediate immediate)
{
    if (pooled_count == pool_places.count) {
        holds_immediates = true;
        return immediate;
    }
    u32& slot = pool_slot(pool_places.first, pooled_count++);
    slot = immediate.word();
    code.load_word_at(scratch, &slot);
    return scratch;
}

bool Block::may_be_kept() const
{
    return rewritten && literal_count == 0 && !holds_immediates && insns.size() <= MAX_KEPT_INSTRUCTIONS;
}

void Block::call_with_word(Stub stub, u32 word)
{
    code.bl(stub);
    code.data_word(word);
}

// Where Z is set, the block makes the access at the host address in `host` itself. Otherwise, and from the
// branch `slow` if there is one, `call` calls its stub, which leaves the flags as the guest had them.
template <class Call>
void Block::access_or_call(const Call& call, Transfer transfer, HostReg value, HostReg host, u32* slow)
{
    u32* const fast = code.forward_branch(Condition::Eq);
    if (slow)
        code.land(slow);
    call();
    // The stub has put the flags back, but may have changed fp.
    if (fp_keeps_flags)
        code.mrs(FP);
    u32* const done = code.forward_branch(Condition::Always);
    code.land(fast);
    code.transfer(transfer, value, host);
    restore_flags();
    code.land(done);
}

void Block::load(Stub stub)
{
    make_load(stub, true);
}

void Block::load_word()
{
    make_load(stub_load32, false);
}

// The program counter is two instructions ahead.
void Block::make_load(Stub stub, bool may_keep_flags)
{
    const InlineAccess& access = inline_access(INLINE_LOADS, stub);
    const u32 pc = next_address() + instruction_size(start.set);
    if (!nz_free && !may_keep_flags)
        return call_with_word(stub, pc);
    const auto call = [&] { call_with_word(nz_free ? access.missed : access.flags_in_fp, pc); };
    keep_flags();
    look_up_page(FRAME_READ_PAGE_MAP, access.size);
    host_address(R2);
    access_or_call(call, access.transfer, R0, R2);
}

// Where the guest may read N or Z before it sets them again, fp keeps the flags while the block tests the
// page: N and Z change, and C too with the shifts that fold in the case that the fast path cannot put back.
// One mrs serves the accesses that follow it for as long as nothing changes the flags or fp.
void Block::keep_flags()
{
    if (nz_free) {
        fp_keeps_flags = false;
    } else if (!fp_keeps_flags) {
        code.mrs(FP);
        fp_keeps_flags = true;
    }
}

// Puts back N, Z and C from fp: with Z inverted, bits 31 and 30 shifted down by 30 are 0 for Z, negative for
// N and neither for neither, and the last bit shifted out is C. V is never changed.
void Block::restore_flags()
{
    if (nz_free)
        return;
    code.alu(AluOp::Eor, LR, FP, Immediate{1, 2});
    code.alu(AluOp::Mov, LR, R0, Operand(LR, Shift::Asr, 30), Flags::Set);
}

// r10 := the page of the address in r0 in the page map at `map_slot` of the frame, and Z := whether the page
// is there and the address in it has none of the bits that a misaligned access of `size` bytes has; nor,
// where fp keeps the flags, are N and Z both set in it.
void Block::look_up_page(u32 map_slot, u32 size)
{
    code.ldr(R10, SP, map_slot);
    code.ubfx(R2, R0, GUEST_PAGE_SHIFT, std::countr_zero(GUEST_PAGE_COUNT));
    code.ldr(R10, R10, Operand(R2, Shift::Lsl, 2));
    code.alu(AluOp::And, R2, R0, beyond_the_maps(size));
    code.clz(LR, R10);
    code.orr(R2, R2, Operand(LR, Shift::Lsr, 5));
    if (nz_free)
        return code.alu(AluOp::Tst, R0, R2, Operand(R2));
    code.alu(AluOp::And, LR, FP, Operand(FP, Shift::Lsl, 1));
    code.alu(AluOp::Orr, R2, R2, Operand(LR, Shift::Lsr, 31), Flags::Set);
}

// d := the host address of the guest address in r0, on the page in r10.
void Block::host_address(HostReg d)
{
    code.ubfx(R2, R0, 0, GUEST_PAGE_SHIFT);
    code.add(d, R10, Operand(R2));
}

// In work RAM the block must hold the word, so that a store over it throws the block away.
bool Block::takes_as_constant(u32 literal)
{
    if (cache_kind_of(start.address) != CACHE_RAM)
        return true;
    const u32 held = first_mirror(literal);
    if (std::ranges::count(literals(), held))
        return true;
    if (literal_count == MAX_BLOCK_LITERALS || !has_room_for_literals(literal_count + 1) ||
        is_rewritten_ram_code(held))
        return false;
    literal_list[literal_count++] = held;
    return true;
}

void Block::load_literal(u32 literal)
{
    const auto word = literal_word(start, literal);
    if (word && takes_as_constant(literal)) {
        code.load_constant(R0, *word);
    } else {
        code.load_constant(R0, literal);
        load(stub_load32);
    }
}

void Block::store(Stub stub)
{
    make_store(stub, true);
}

// A block transfer cannot be resumed half-way, so only its last store may leave the block.
void Block::store_word(bool is_last)
{
    make_store(is_last ? stub_store32_last : stub_store32_nocheck, false);
}

// Only work RAM is in the write map, and translated code there has its tags: a byte shares its halfword's,
// and a word covers two.
void Block::make_store(Stub stub, bool may_keep_flags)
{
    // Only the stores that may leave the block say where the guest goes on. Should one leave it, the cycles
    // of the instructions that ran are charged; should it return, they are pending again.
    const InlineAccess& access = inline_access(INLINE_STORES, stub);
    const auto call = [&](Stub entry) {
        if (stub == stub_store32_nocheck)
            return code.bl(entry);
        add_to_cycle_counter(AluOp::Add, pending_cycles);
        call_with_word(entry, next_address());
        add_to_cycle_counter(AluOp::Sub, pending_cycles);
    };
    if (!nz_free && !may_keep_flags)
        return call(stub);
    keep_flags();
    if (access.size > 1)
        code.bic(R0, R0, Immediate{access.size - 1});
    look_up_page(FRAME_WRITE_PAGE_MAP, 1);
    u32* const unmapped = code.forward_branch(Condition::Ne);
    host_address(R10);
    static_assert(RAM_TAG_DISTANCE % 256 == 0 && RAM_TAG_DISTANCE >> 8 < 256);
    code.sub(LR, R10, Immediate{RAM_TAG_DISTANCE >> 8, 24});
    if (access.size == 1)
        code.bic(LR, LR, Immediate{1});
    code.transfer(access.size == 4 ? Transfer::LoadWord : Transfer::LoadHalfword, LR, LR);
    // The last word of a block transfer also answers for the words before it.
    if (stub == stub_store32_last) {
        code.load_constant(R2, uintptr_t(&code_was_discarded));
        code.transfer(Transfer::LoadByte, R2, R2);
        code.orr(LR, LR, Operand(R2));
    }
    code.alu(AluOp::Tst, R0, LR, Operand(LR));
    access_or_call([&] { call(nz_free ? access.missed : access.flags_in_fp); }, access.transfer, R1, R10,
                   unmapped);
}

void Block::address_word(u32 index)
{
    code.add(R0, R9, Immediate{index * 4});
}

void Block::add_to_cycle_counter(AluOp op, u32 cycles)
{
    if (cycles == 0)
        return;
    for (u32 position : {16, 8}) {
        if (cycles >> position)
            code.alu(op, IP, IP, Immediate{bits(cycles, position, 8), 32 - position});
    }
    code.alu(op, IP, IP, Immediate{bits(cycles, 0, 8)});
}

void Block::charge()
{
    add_to_cycle_counter(AluOp::Add, pending_cycles);
    pending_cycles = 0;
}

void Block::begin_condition(Condition condition)
{
    if (condition == Condition::Always)
        return;
    charge();
    skip_branch = code.forward_branch(opposite(condition));
}

void Block::end_condition()
{
    // Neither the path that skipped the condition nor a branch that arrives here need have kept the flags.
    fp_keeps_flags = false;
    if (!skip_branch)
        return;
    code.land(skip_branch);
    skip_branch = nullptr;
    falls_through = true;
}

// Calls `timeout` when the cycle counter is no longer negative. The test is a direct branch, which an
// emulated host can chain to the code around it, where a computed one would send it to look its destination
// up. The test changes N and Z, so r0 keeps them: its sign is N, and it is 0 for Z. Both at once cannot be
// put back that way, so then the stub is called whatever the budget, and puts them back itself.
void Block::test_budget(Stub timeout)
{
    code.mov(R0, Immediate{1});
    code.alu(AluOp::Mov, R0, R0, Immediate{0}, Flags::Keep, Condition::Eq);
    code.alu(AluOp::Orr, R0, R0, Immediate{2, 2}, Flags::Keep, Condition::Mi);
    code.alu(AluOp::Mvn, LR, R0, Operand(R0));
    code.orr(LR, LR, Operand(R0, Shift::Lsl, 31));
    code.alu(AluOp::Tst, R0, IP, Operand(LR));
    code.bl(timeout, Condition::Pl);
    code.alu(AluOp::Mov, R0, R0, Operand(R0), Flags::Set);
}

void Block::branch_exit(CodeAddress target)
{
    const StateConventions& state = conventions(target.set);
    const bool is_idle = address == idle_branch_pc;
    charge();
    if (is_idle)
        call_with_word(state.idle_branch, target.address);
    else
        test_budget(state.branch_timeout);
    const bool linkable =
        cache_kind_of(target.address) == cache_kind_of(start.address) && !rewritten && is_linkable(target);
    branch_patch[branch_count++] = {target, code.here(), linkable};
    if (linkable)
        code.bl(is_idle ? stub_link_idle : stub_link_branch);
    else
        code.bl(is_idle ? state.unlinked_idle : state.unlinked_branch);
    if (!is_idle)
        code.data_word(target.address);
    falls_through = false;
}

// Under a condition, what is pending belongs to the path that goes on: the jump's was charged at the test.
void Block::charge_for_jump()
{
    if (!skip_branch)
        charge();
    falls_through = false;
}

void Block::jump_exit(Stub stub)
{
    charge_for_jump();
    code.b(stub);
}

void Block::exception_return_exit()
{
    charge_for_jump();
    code.bl(stub_exception_return);
}

void Block::software_interrupt(u32 call)
{
    const StateConventions& state = conventions(start.set);
    if (const auto target = software_interrupt_target(call)) {
        call_with_word(state.swi, next_address());
        branch_exit(*target);
    } else {
        code.bl(state.bios_div);
    }
}

std::optional<CodeAddress> software_interrupt_target(u32 call)
{
    if (call == u32(BiosCall::Div))
        return {};
    return SWI_HANDLER;
}
