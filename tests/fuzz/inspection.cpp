#include "tests/fuzz/inspection.h"

#include "bios/bios_image.h"
#include "core/cartridge.h"
#include "cpu/arm_insn.h"
#include "cpu/block_index.h"
#include "cpu/cache_flush.h"
#include "cpu/code_cache.h"
#include "cpu/immediate_pool.h"
#include "cpu/stub_layout.h"
#include "cpu/stubs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

extern "C" const char __executable_start[], etext[];

namespace {

// A direct branch keeps N and Z in r0 and tests the budget with these words. Then come a call, the flags put
// back, its link and its target's address.
constexpr u32 BUDGET_TEST[] = {0xE3A00001, 0x03A00000, 0x43800102, 0xE1E0E000, 0xE18EEF80, 0xE11C000E};
constexpr u32 WORDS_AFTER_BUDGET_TEST = 3;

// A load or store that a block makes itself finds its page in a page map, and goes through r2, r10 and lr.
constexpr u32 INLINE_ACCESS_WORDS[] = {
    0xE7EC27D0,                                                 // ubfx r2, r0, #15, #13: the page
    0xE7EE2050,                                                 // ubfx r2, r0, #0, #15: the offset in it
    0xE16FEF1A,                                                 // clz lr, r10
    0xE59DA010, 0xE59DA014,                                     // ldr r10, [sp, #0x10 or 0x14]: a page map
    0xE79AA102,                                                 // ldr r10, [r10, r2, lsl #2]: its entry
    0xE5D20000, 0xE1D200D0, 0xE1D200B0, 0xE1D200F0, 0xE5920000, // ldrb, ldrsb, ldrh, ldrsh, ldr r0, [r2]
    0xE5CA1000, 0xE1CA10B0, 0xE58A1000,                         // strb, strh, str r1, [r10]
    0xE1DEE0B0, 0xE59EE000,                                     // ldrh, ldr lr, [lr]: the tags
    0xE5D22000,                                                 // ldrb r2, [r2]: code_was_discarded
};

constexpr Stub STUBS_WITH_DATA_WORD[] = {
    stub_idle_branch_arm,
    stub_idle_branch_thumb,
    stub_write_cpsr,
    stub_swi_arm,
    stub_swi_thumb,
    stub_load_u8,
    stub_load_s8,
    stub_load_u16,
    stub_load_s16,
    stub_load32,
    stub_store8,
    stub_store16,
    stub_store32,
    stub_store32_last,
    stub_load_u8_missed,
    stub_load_s8_missed,
    stub_load_u16_missed,
    stub_load_s16_missed,
    stub_load32_missed,
    stub_store8_missed,
    stub_store16_missed,
    stub_store32_missed,
    stub_store32_last_missed,
    stub_load_u8_flags_in_fp,
    stub_load_s8_flags_in_fp,
    stub_load_u16_flags_in_fp,
    stub_load_s16_flags_in_fp,
    stub_load32_flags_in_fp,
    stub_store8_flags_in_fp,
    stub_store16_flags_in_fp,
    stub_store32_flags_in_fp,
};

bool is_ordinary(u32 host_register)
{
    return host_register != SP && host_register != PC;
}

bool is_in_running_copy(uintptr_t address, std::span<const u32> words)
{
    return address >= uintptr_t(running_copy(words.data())) &&
           address < uintptr_t(running_copy(words.data() + words.size()));
}

// To a stub, into the cache's code, or to the start of one of its link slots.
bool is_safe_branch(ArmInsn insn, CacheKind kind)
{
    const CodeCache& cache = code_cache(kind);
    const uintptr_t target = insn.branch_target().address;
    const std::span<const u32> slots = link_slots(kind);
    const bool to_stub = target >= uintptr_t(__executable_start) && target < uintptr_t(etext);
    const bool to_cache = is_in_running_copy(target, {cache.words.data(), cache.cursor});
    const bool to_slot =
        is_in_running_copy(target, slots) &&
        (target - uintptr_t(running_copy(slots.data()))) % (LINK_SLOT_WORDS * sizeof(u32)) == 0;
    return insn.condition() != Condition::Never && (to_stub || ((to_cache || to_slot) && !insn.links()));
}

bool is_register_file_access(ArmInsn insn)
{
    return insn.rn() == SP && !insn.has_register_offset() && insn.is_pre_indexed() && insn.goes_up() &&
           !insn.writes_back() && insn.offset12() >= FRAME_REGISTER_FILE && insn.offset12() < FRAME_SIZE;
}

// The host is an ARM processor too, so the guest's decoder serves.
bool is_safe(ArmInsn insn, CacheKind kind)
{
    if (std::ranges::count(INLINE_ACCESS_WORDS, insn.word) != 0)
        return true;
    if (insn.form() == ArmForm::Branch)
        return is_safe_branch(insn, kind);
    if (insn.condition() != Condition::Always || !is_ordinary(insn.rd()))
        return false;

    switch (insn.form()) {
    case ArmForm::DataProcessing: return !is_test(insn.alu_op()) || insn.flags() == Flags::Set;
    case ArmForm::StatusRead: return !insn.uses_spsr();
    case ArmForm::Multiply:
    case ArmForm::LongMultiply: return is_ordinary(insn.rd_high());
    case ArmForm::SingleTransfer: return is_register_file_access(insn);
    default: return false;
    }
}

// Code written anew loads its immediates from the pool, whose address it first builds in r0 with MOV and ORR.
class PoolAddress {
public:
    // Follows the value of r0 over one more word, and returns whether that word loads from the pool.
    bool loads_from_pool(ArmInsn insn)
    {
        constexpr u32 OPERATION = 0xFFFFF000;
        constexpr u32 MOV_R0 = 0xE3A00000;
        constexpr u32 ORR_R0_R0 = 0xE3800000;
        constexpr u32 LDR_R0_R0 = 0xE5900000;
        const u32 operation = insn.word & OPERATION;
        const bool loads = operation == LDR_R0_R0 && known && is_pool_slot(value + insn.offset12());
        if (operation == MOV_R0)
            value = insn.immediate().word();
        else if (operation == ORR_R0_R0)
            value |= insn.immediate().word();
        known = operation == MOV_R0 || (operation == ORR_R0_R0 && known);
        return loads;
    }

private:
    bool known = false;
    u32 value = 0;
};

bool has_data_word(ArmInsn insn)
{
    return insn.form() == ArmForm::Branch &&
           std::ranges::count(STUBS_WITH_DATA_WORD, Stub(insn.branch_target().address)) != 0;
}

// A cartridge block's header opens with its address, which has the instruction set in its lowest bit.
bool is_block_header(const u32* word)
{
    return cache_kind_of(*word) == CACHE_ROM &&
           find_block({*word & ~1, InstructionSet(*word & 1)}) == word + block_header_words(CACHE_ROM);
}

// A slot branches to a stub or to code, and holds its exit's target.
void inspect_link_slots(CacheKind kind)
{
    const std::span<const u32> slots = link_slots(kind);
    ASSERT_EQ(slots.size() % LINK_SLOT_WORDS, 0u);
    for (const u32* slot = slots.data(); slot < slots.data() + slots.size(); slot += LINK_SLOT_WORDS) {
        const ArmInsn insn{uintptr_t(running_copy(slot)), *running_copy(slot)};
        if (insn.form() != ArmForm::Branch || !is_safe_branch(insn, kind))
            FAIL() << "unsafe link slot " << std::hex << insn.word << " in cache " << kind;
    }
}

void inspect_cache(CacheKind kind)
{
    const CodeCache& cache = code_cache(kind);
    ASSERT_LE(cache.cursor, cache.words.data() + cache.words.size());

    PoolAddress pool_address;
    for (const u32* word = cache.words.data(); word < cache.cursor;) {
        const ArmInsn insn{uintptr_t(running_copy(word)), *running_copy(word)};
        const bool loads_from_pool = pool_address.loads_from_pool(insn);
        if (kind == CACHE_ROM && is_block_header(word)) {
            word += block_header_words(kind);
        } else if (kind == CACHE_RAM && is_forgotten_ram_code(word)) {
            // Nothing comes here but to its entry, which calls a stub with a data word.
            ++word;
        } else if (std::equal(std::begin(BUDGET_TEST), std::end(BUDGET_TEST), word)) {
            word += std::size(BUDGET_TEST);
            for (const u32* end = word + WORDS_AFTER_BUDGET_TEST; word < end; ++word) {
                if (!is_safe({uintptr_t(running_copy(word)), *running_copy(word)}, kind))
                    FAIL() << "unsafe word " << std::hex << *word << " after a budget test in cache " << kind;
            }
            ++word;
        } else if (loads_from_pool || is_safe(insn, kind)) {
            word += has_data_word(insn) ? 2 : 1;
        } else {
            FAIL() << "unsafe word " << std::hex << insn.word << " in translation cache " << kind;
        }
    }
}

bool is_zero(const u8* bytes, u32 size)
{
    static const u8 zeros[GUEST_PAGE_SIZE] = {};
    return std::memcmp(bytes, zeros, size) == 0;
}

// Only the address sanitizer keeps room between variables. It never writes there itself.
[[gnu::no_sanitize_address]] bool margin_is_untouched([[maybe_unused]] std::span<const u8> block)
{
    u8 written = 0;
#ifdef __SANITIZE_ADDRESS__
    constexpr u32 MARGIN = 32;
    const volatile u8* const margin = block.data() + block.size();
    for (u32 offset = 0; offset < MARGIN; ++offset)
        written |= margin[offset];
#endif
    return written == 0;
}

bool holds_page(std::span<const u8> block, const u8* page)
{
    return page >= block.data() && page + GUEST_PAGE_SIZE <= block.data() + block.size();
}

bool may_be_read(u32 address, const u8* page)
{
    switch (region_of(address)) {
    case REGION_BIOS: return !page || page == bios_area;
    case REGION_EWRAM: return page == ewram_byte(address);
    case REGION_IWRAM: return page == iwram_byte(address);
    case REGION_IO: return page == io_reg_block;
    case REGION_VRAM: return page == vram_byte(address);
    default: return !page || holds_page({rom_buffer, rom_buffer_size}, page);
    }
}

void inspect_page_maps()
{
    for (u32 page = 0; page < GUEST_PAGE_COUNT; ++page) {
        const u32 address = page * GUEST_PAGE_SIZE;
        const u8* const writable = cache_kind_of(address) == CACHE_RAM ? read_page_map[page] : nullptr;
        if (!may_be_read(address, read_page_map[page]) || write_page_map[page] != writable)
            FAIL() << "stray page-map entry for " << std::hex << address;
    }
}

void inspect_code_tags()
{
    flush_ram_cache();
    flush_bios_cache();
    EXPECT_TRUE(is_zero(bios_area + BIOS_TAG_DISTANCE, BIOS_SIZE));
    EXPECT_TRUE(is_zero(iwram_byte(0) - RAM_TAG_DISTANCE, IWRAM_SIZE));
    for (u32 address = 0; address < EWRAM_SIZE; address += GUEST_PAGE_SIZE)
        EXPECT_TRUE(is_zero(ewram_byte(address) - RAM_TAG_DISTANCE, GUEST_PAGE_SIZE)) << address;
}

// The clock's port shows its registers in the image, just behind the header.
void inspect_read_only(const Bytes& cartridge)
{
    constexpr u32 PORT_END = 0xCA;
    EXPECT_EQ(std::memcmp(bios_area, bios_image, BIOS_SIZE), 0);
    if (cartridge.size() > PORT_END && rom_size <= rom_buffer_size) {
        EXPECT_EQ(std::memcmp(rom_buffer + PORT_END, &cartridge[PORT_END], cartridge.size() - PORT_END), 0);
    }
}

} // namespace

void inspect_translations()
{
    for (const CacheKind kind : {CACHE_RAM, CACHE_ROM, CACHE_BIOS}) {
        inspect_cache(kind);
        inspect_link_slots(kind);
    }
}

void inspect_memory(const Bytes& cartridge)
{
    inspect_page_maps();
    inspect_code_tags();
    inspect_read_only(cartridge);
    for (const std::span<const u8> block :
         {std::span<const u8>(bios_area), {ewram_area}, {iwram_area}, {io_reg_block}, {vram_area}})
        EXPECT_TRUE(margin_is_untouched(block)) << "behind the block of " << block.size() << " bytes";
}
