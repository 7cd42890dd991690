// The host code of known instructions, word for word.
#include "core/gamedb.h"
#include "cpu/assembler.h"
#include "cpu/block_lookup.h"
#include "cpu/cache_flush.h"
#include "cpu/stubs.h"
#include "tests/cpu/guest_fixture.h"

namespace {

// A host word, a branch that is known by its destination, or a gap of any words up to the next that is
// expected.
struct Word {
    Word(u32 bits, Stub stub = nullptr) : bits(bits), stub(stub) {}

    static Word gap()
    {
        Word word(0);
        word.is_gap = true;
        return word;
    }

    // Gives the word as it must read at place. A branch keeps its distance in its low 24 bits, in
    // words counted from two words past itself: a stub 0x100 bytes ahead gives (0x100 - 8) >> 2 =
    // 0x3E, so b reads 0xEA00003E. For a stub behind place the subtraction wraps, and the masked
    // bits are the negative distance.
    u32 at(const u32* place) const
    {
        return stub ? bits | ((uintptr_t(stub) - uintptr_t(place) - 8) >> 2 & 0xFFFFFF) : bits;
    }

    u32 bits;
    Stub stub;
    bool is_gap = false;
};

const Word GAP = Word::gap();
// Bounds the search in expect_words, so that code without the word that ends a gap fails a
// comparison instead of being read on and on.
constexpr u32 MAX_GAP_WORDS = 32;

Word b(Stub stub)
{
    return {0xEA000000, stub};
}

Word bl(Stub stub)
{
    return {0xEB000000, stub};
}

// Called on plus, that is with N clear. BUDGET_TEST tests ip, to which blocks add their cycles, so
// the call is made once that count is no longer negative. It is also made if N and Z were both
// set, since the closing movs r0, r0 cannot rebuild the two together: r0 is 0 for Z, 0x80000001
// for N and 1 for neither.
Word blpl(Stub stub)
{
    return {0x5B000000, stub};
}

// A load or store where the guest may still read N and Z: the flags kept in fp, the page looked up, the
// stub's call for an address that the page map does not serve, then the access itself and N, Z and C put
// back.
#define KEEP_FLAGS 0xE10FB000                /* mrs fp, apsr */
// The shift leaves N as the sign, zero only if Z was set, and C as the last bit shifted out. With
// Z and C set, fp is 0x60000000, the eor gives 0x20000000 and the shift gives 0 with C set. N and
// Z together would come back as N alone, so the rows with every word test for that pair
// (0xE00BE08B, 0xE1922FAE) and send it to the stub.
#define RESTORE_FLAGS 0xE22BE101, 0xE1B0EF4E /* eor lr, fp, #0x40000000; movs lr, lr, asr #30 */
// Variadic because the call brings words along: the guest address behind the bl and, for a store,
// the sub that takes back the cycles added to ip before the call. The 0xEA000002 behind them skips
// the transfer and both words of RESTORE_FLAGS, as the stub has done the access by then.
#define INLINE_ACCESS(transfer, ...) KEEP_FLAGS, FLAGS_KEPT_ACCESS(transfer, __VA_ARGS__)
// The same with the flags that the access before kept; the stub's call keeps them again.
#define FLAGS_KEPT_ACCESS(transfer, ...) GAP, __VA_ARGS__, KEEP_FLAGS, 0xEA000002, transfer, RESTORE_FLAGS

// The lookup leaves the host address in r2 for a load and in r10 for a store: the page's entry
// plus the low 15 bits of the guest address. r0 takes what is loaded, r1 holds what is stored.
constexpr u32 LDR = 0xE5920000; // ldr r0, [r2]
constexpr u32 LDRB = 0xE5D20000;
constexpr u32 LDRSB = 0xE1D200D0;
constexpr u32 LDRH = 0xE1D200B0;
constexpr u32 LDRSH = 0xE1D200F0;
// The strb row with every word shows what a store checks besides the page: it reads the halfword
// 0x8000 bytes below the host address and stores inline only if that is zero.
constexpr u32 STR = 0xE58A1000; // str r1, [r10]
constexpr u32 STRB = 0xE5CA1000;
constexpr u32 STRH = 0xE1CA10B0;

// The budget test of a direct branch, which keeps N and Z in r0 while it uses them.
#define BUDGET_TEST(timeout)                                                                                 \
    0xE3A00001, 0x03A00000, 0x43800102, 0xE1E0E000, 0xE18EEF80, 0xE11C000E, blpl(timeout), 0xE1B00000

// A row holds only for the address that is passed to expect_words with it, because pc, return
// addresses and branch targets are built into the host words as constants.
struct Example {
    const char* text;
    // One instruction to an element, also in Thumb, where the two halves of bl are two elements.
    // expect_words adds a bx lr, so an empty list tests that return alone.
    std::vector<u32> guest;
    // Words past the end of the list are not compared. In the Arm rows guest r0, r1, r6, r9 and lr
    // are in host r3, r4, r5, r6 and r8; other guest registers are used from their slots at sp +
    // 0x400 + 4 * n, such as r2 at 0x408.
    std::vector<Word> host; // how the block's code begins
};

class EmittedWords : public GuestTest {
protected:
    static void expect_words(InstructionSet set, u32 address, const Example& example)
    {
        SCOPED_TRACE(example.text);
        const bool is_arm = set == InstructionSet::Arm;
        const u32 size = instruction_size(set);
        std::vector<u32> guest = example.guest;
        // Ends the block, so that what an earlier row left behind it in guest memory is not
        // translated too.
        guest.push_back(is_arm ? 0xE12FFF1E : 0x4770); // bx lr
        // Copies the first 4 or 2 bytes of each element. For Thumb that is the low half, because
        // the host is little-endian.
        for (u32 index = 0; index < guest.size(); ++index)
            place(address + index * size, {reinterpret_cast<const u8*>(&guest[index]), size});

        // Rows of a table share an address and are written straight into memory, so without the
        // flushes the lookup could find the code of the row before. The tests use both cartridge
        // and work RAM, hence both.
        flush_rom_cache();
        flush_ram_cache();
        const u32* code = is_arm ? lookup_arm_block(address) : lookup_thumb_block(address);
        // Counts host words, while index counts expected ones; the two part at a gap.
        u32 at = 0;
        for (u32 index = 0; index < example.host.size(); ++index) {
            const Word& word = example.host[index];
            if (word.is_gap) {
                // The checked access throws if a list ends in a gap, which needs a word after it
                // to end at.
                const Word& next = example.host.at(index + 1);
                // Stops at the first match, so the word after a gap must not also occur inside it.
                // Its value is worked out anew at each place, since a branch to the same stub
                // reads differently one word further on.
                for (u32 skipped = 0; skipped < MAX_GAP_WORDS && code[at] != next.at(code + at); ++skipped)
                    ++at;
                // The word that ended the gap is left for the next round to compare. If the search
                // ran out, that comparison is the one that fails.
                continue;
            }
            EXPECT_EQ(code[at], word.at(code + at)) << "word " << at << std::hex << ": " << code[at];
            ++at;
        }
    }
};

// clang-format off
const Example ARM_AT_08000100[] = {
    {"add r0, r1, r2", {0xE0810002}, {0xE59D0408, 0xE0843000}},
    {"add r2, pc, r3, lsl #3", {0xE08F2183}, {0xE3A01F42, 0xE3811302, 0xE59D040C, 0xE0810180, 0xE58D0408}},
    {"adcs r3, r2, r5, lsl r4", {0xE0B23415}, {0xE59D1408, 0xE59DE410, 0xE59D0414, 0xE0B10E10, 0xE58D040C}},
    {"add r6, r1, pc, lsl r9", {0xE081691F}, {0xE3A00F43, 0xE3800302, 0xE0845610}},
    {"add r6, pc, r0, lsl r9", {0xE08F6910}, {0xE3A01F42, 0xE3811302, 0xE0815613}},
    {"tst r1, r3, lsl r9", {0xE1110913}, {0xE59D040C, 0xE1140610}},
    {"cmp r2, #0x12 without its S bit", {0xE3420012}, {0xE59D1408, 0xE3510012}},
    {"mov r2, pc", {0xE1A0200F}, {0xE3A00F42, 0xE3800302, 0xE1A00000, 0xE58D0408}},
    {"mul r6, r0, r1", {0xE0069190}, {0xE0050493}},
    {"mla r2, r5, r4, r3", {0xE0223495}, {0xE59D0414, 0xE59D1410, 0xE59D240C, 0xE0202190, 0xE58D0408}},
    {"umlal r3, r2, r5, r4", {0xE0A23495},
     {0xE59D2414, 0xE59DE410, 0xE59D040C, 0xE59D1408, 0xE0A10E92, 0xE58D040C, 0xE58D1408}},
    {"mul pc, r6, r0", {0xE00F1096}, {0xE0000395, 0xE58D043C, 0xE1A00008}},
    {"add pc, r1, r2", {0xE081F002}, {0xE59D0408, 0xE0840000, 0xE28CC006, b(stub_jump_arm)}},
    {"subs pc, lr, #4", {0xE25EF004}, {0xE2580004, 0xE28CC006, bl(stub_exception_return)}},
    {"addeq pc, r1, r2", {0x0081F002}, {0xE28CC006, 0x1A000002, 0xE59D0408, 0xE0840000, b(stub_jump_arm)}},

    {"ldr r0, [r1, #4]", {0xE5910004}, {0xE2840F01, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000108), 0xE1A03000}},
    {"ldr r0, [r1, #4], every word", {0xE5910004},
     {0xE2840F01, KEEP_FLAGS, 0xE59DA010, 0xE7EC27D0, 0xE79AA102, 0xE200223F, 0xE16FEF1A, 0xE18222AE,
      0xE00BE08B, 0xE1922FAE, 0xE7EE2050, 0xE08A2002, 0x0A000003, bl(stub_load32_flags_in_fp), 0x08000108,
      KEEP_FLAGS, 0xEA000002, LDR, RESTORE_FLAGS, 0xE1A03000}},
    {"ldr r0, [r1]; str r0, [r6], which keeps the flags that the load kept", {0xE5910000, 0xE5860000},
     {0xE2840000, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000108), 0xE1A03000, 0xE2850000, 0xE1A01003,
      0xE3C00003, 0xE59DA014, GAP, bl(stub_store32_flags_in_fp), 0x08000108, 0xE24CC00F, KEEP_FLAGS, 0xEA000002, STR,
      RESTORE_FLAGS}},
    {"ldr r0, [r1, #4]; movs r0, #0, which frees N and Z", {0xE5910004, 0xE3B00000},
     {0xE2840F01, 0xE59DA010, 0xE7EC27D0, 0xE79AA102, 0xE200223F, 0xE16FEF1A, 0xE18222AE, 0xE1120002,
      0xE7EE2050, 0xE08A2002, 0x0A000002, bl(stub_load32_missed), 0x08000108, 0xEA000000, LDR, 0xE1A03000}},
    {"ldr r2, [r3], #-4", {0xE4132004},
     {0xE59D040C, 0xE2401F01, 0xE58D140C, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000108), 0xE58D0408}},
    {"ldrb r6, [r1, r2, lsl #2]!", {0xE7F16102},
     {0xE59D1408, 0xE0840101, 0xE1A04000, INLINE_ACCESS(LDRB, bl(stub_load_u8_flags_in_fp), 0x08000108), 0xE1A05000}},
    {"strb r2, [pc, #-8]", {0xE54F2008},
     {0xE3A00F42, 0xE3800302, 0xE2400F02, 0xE59D1408, INLINE_ACCESS(STRB, bl(stub_store8_flags_in_fp), 0x08000104, 0xE24CC007)}},
    {"ldr r0, [r1, #0xfff]", {0xE5910FFF}, {0xE28400FF, 0xE2800C0F, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000108), 0xE1A03000}},
    {"ldr r0, [r1, pc, rrx]", {0xE791006F}, {0xE59D143C, 0xE0840061, KEEP_FLAGS, GAP, bl(stub_load32_flags_in_fp)}},
    {"str r1, [r1, #4]!", {0xE5A11004}, {0xE2840F01, 0xE1A04000, 0xE1A01004, INLINE_ACCESS(STR, bl(stub_store32_flags_in_fp), 0x08000104, 0xE24CC007)}},
    {"str pc, [r1]", {0xE581F000}, {0xE2840000, 0xE3A01F43, 0xE3811302, INLINE_ACCESS(STR, bl(stub_store32_flags_in_fp), 0x08000104, 0xE24CC007)}},
    {"ldrsb r2, [r3, r6]", {0xE19320D6}, {0xE59D040C, 0xE0800005, INLINE_ACCESS(LDRSB, bl(stub_load_s8_flags_in_fp), 0x08000108), 0xE58D0408}},
    {"ldrsh r0, [r1, #-2]!", {0xE17100F2}, {0xE2440002, 0xE1A04000, INLINE_ACCESS(LDRSH, bl(stub_load_s16_flags_in_fp), 0x08000108)}},
    {"strh r1, [r1], #2", {0xE0C110B2}, {0xE1A00004, 0xE2844002, 0xE1A01004, INLINE_ACCESS(STRH, bl(stub_store16_flags_in_fp), 0x08000104, 0xE24CC007)}},
    {"ldrt pc, [r1], #4", {0xE4B1F004},
     {0xE1A00004, 0xE2844F01, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000108), 0xE58D043C, 0xE28CC008, b(stub_jump_arm)}},
    {"undefined, taken as strh r0, [r1], #-6", {0xE0410096},
     {0xE1A00004, 0xE2444006, 0xE1A01003, KEEP_FLAGS, GAP, bl(stub_store16_flags_in_fp)}},
    {"undefined, taken as nothing", {0xE0510096}, {0xE1A00008, 0xE28CC00C}},

    {"stmdb sp!, {r4, lr}", {0xE92D4010},
     {0xE59D9434, 0xE2499008, 0xE59D0434, 0xE2400008, 0xE58D0434, 0xE3C99003, 0xE2890000, 0xE59D1410,
      bl(stub_store32_nocheck), 0xE2890004, 0xE1A01008, 0xE28CC008, bl(stub_store32_last), 0x08000104, 0xE24CC008}},
    {"ldmia sp!, {r4, pc}", {0xE8BD8010},
     {0xE59D9434, 0xE59D0434, 0xE2800008, 0xE58D0434, 0xE3C99003, 0xE2890000, bl(stub_load32), 0x08000108,
      0xE58D0410, 0xE2890004, bl(stub_load32), 0x08000108, 0xE58D043C, 0xE28CC008, b(stub_jump_arm)}},
    {"stmib r1!, {r0, r1}", {0xE9A10003},
     {0xE1A09004, 0xE2899004, 0xE1A00004, 0xE2800008, 0xE1A04000, 0xE3C99003, 0xE2890000, 0xE1A01003,
      bl(stub_store32_nocheck), 0xE2890004, 0xE1A01004, 0xE28CC008, bl(stub_store32_last), 0x08000104, 0xE24CC008}},
    {"ldmia pc, {r0, r2}", {0xE89F0005}, {0xE59D943C, 0xE3C99003, 0xE2890000, bl(stub_load32)}},
    {"ldmda r1, {}", {0xE8110000}, {0xE1A09004, 0xE24990FC, 0xE3C99003, 0xE1A00008}},

    {"bx lr", {}, {0xE1A00008, 0xE28CC006, b(stub_bx_from_arm)}},
    {"mrs r0, cpsr", {0xE10F0000}, {0xE10FB000, 0xE59D3450, 0xE3C334F0, 0xE20BB4F0, 0xE183300B}},
    {"msr cpsr_fc, r0", {0xE129F000}, {0xE1A00003, 0xE3A010FF, 0xE38114FF, bl(stub_write_cpsr), 0x08000100}},
    {"msr cpsr_f, #0xf0000000", {0xE328F20F}, {0xE3A0020F, 0xE3A014FF, bl(stub_write_cpsr), 0x08000100}},
    {"swp r0, r1, [r2]", {0xE1020091},
     {0xE59D0408, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000108), 0xE1A09000, 0xE59D0408, 0xE1A01004, 0xE1A03009,
      FLAGS_KEPT_ACCESS(STR, bl(stub_store32_flags_in_fp), 0x08000104, 0xE24CC009), 0xE1A00008, 0xE28CC00F}},
    {"swi 0x060000", {0xEF060000}, {bl(stub_bios_div_arm), 0xE1A00008}},
    {"swi 0x050000", {0xEF050000},
     {bl(stub_swi_arm), 0x08000104, 0xE28CC006, BUDGET_TEST(stub_branch_timeout_arm), bl(stub_unlinked_branch_arm),
      8}},
    {"cmp r0, #0; moveq r1, #1; b 0x08000100", {0xE3500000, 0x03A01001, 0xEAFFFFFC},
     {0xE3530000, 0xE28CC00C, 0x1A000000, 0xE3A04001, 0xE28CC006, BUDGET_TEST(stub_branch_timeout_arm), 0xEAFFFFF1,
      0x08000100}},
    {"bl to the next block, which follows its two header words", {0xEBFFFFFF},
     {0xE3A00F41, 0xE3800302, 0xE1A08000, 0xE28CC006, BUDGET_TEST(stub_branch_timeout_arm), 0xEA000002,
      0x08000104}},
};

// Thumb blocks hold other registers than Arm blocks: guest r0, r1, r2 and r4 are in host r3, r4,
// r5 and r7, while lr is used from its slot at sp + 0x438. pc reads 4 past the instruction, so mov
// r0, pc in the second halfword gives 0x08000006.
const Example THUMB_AT_08000000[] = {
    {"add r0, r1, r2", {0x1888}, {0xE0943005}},
    {"add r6, r7, #1", {0x1C7E}, {0xE59D141C, 0xE2910001, 0xE58D0418}},
    {"and r6, r7", {0x403E}, {0xE59D1418, 0xE59D041C, 0xE0110000, 0xE58D0418}},
    {"lsl r6, r7", {0x40BE}, {0xE59D0418, 0xE59DE41C, 0xE1B00E10, 0xE58D0418}},
    {"neg r7, r2", {0x4257}, {0xE3A01000, 0xE0510005, 0xE58D041C}},
    {"mov r8, r0; mov r0, pc", {0x4680, 0x4678},
     {0xE1A00003, 0xE58D0420, 0xE3A01006, 0xE3811302, 0xE1A03001}},
    {"add r8, r9", {0x44C8}, {0xE59D0420, 0xE59D1424, 0xE0800001, 0xE58D0420}},
    {"bx lr", {}, {0xE59D0438, 0xE28CC003, b(stub_bx_from_thumb)}},
    {"add r0, sp, #0x3fc", {0xA8FF}, {0xE59D0434, 0xE2803FFF}},
    {"sub sp, #0", {0xB080}, {0xE59D0434, 0xE2400F00, 0xE58D0434}},

    {"ldr r0, [pc, #4]", {0x4801}, {0xE3A00F02, 0xE3800302, INLINE_ACCESS(LDR, bl(stub_load32_flags_in_fp), 0x08000004), 0xE1A03000}},
    {"str r6, [r7, r0]", {0x503E}, {0xE59D041C, 0xE0800003, 0xE59D1418, INLINE_ACCESS(STR, bl(stub_store32_flags_in_fp), 0x08000002, 0xE24CC004)}},
    {"ldrsh r0, [r6, r7]", {0x5FF0}, {0xE59D0418, 0xE59D141C, 0xE0800001, INLINE_ACCESS(LDRSH, bl(stub_load_s16_flags_in_fp), 0x08000004)}},
    {"ldrb r1, [r6, #1]", {0x7871}, {0xE59D0418, 0xE2800001, INLINE_ACCESS(LDRB, bl(stub_load_u8_flags_in_fp), 0x08000004), 0xE1A04000}},
    {"str r6, [sp, #16]", {0x9604}, {0xE59D0434, 0xE2800F04, 0xE59D1418, INLINE_ACCESS(STR, bl(stub_store32_flags_in_fp), 0x08000002, 0xE24CC004)}},
    {"strb r6, [r7, #1], every word", {0x707E},
     {0xE59D041C, 0xE2800001, 0xE59D1418, KEEP_FLAGS, 0xE59DA014, 0xE7EC27D0, 0xE79AA102, 0xE200220F,
      0xE16FEF1A, 0xE18222AE, 0xE00BE08B, 0xE1922FAE, 0x1A000006, 0xE7EE2050, 0xE08AA002, 0xE24AEC80, 0xE3CEE001,
      0xE1DEE0B0, 0xE11E000E, 0x0A000005, 0xE28CC004, bl(stub_store8_flags_in_fp), 0x08000002, 0xE24CC004, KEEP_FLAGS, 0xEA000002,
      STRB, RESTORE_FLAGS}},
    {"push {r4, lr}", {0xB510},
     {0xE59D9434, 0xE3C99003, 0xE2499008, 0xE58D9434, 0xE2890000, 0xE1A01007, bl(stub_store32_nocheck),
      0xE2890004, 0xE59D1438, 0xE28CC004, bl(stub_store32_last), 0x08000002, 0xE24CC004, 0xE59D0438, 0xE28CC007}},
    {"pop {r0, pc}", {0xBD01},
     {0xE59D9434, 0xE3C99003, 0xE2890008, 0xE58D0434, 0xE2890000, bl(stub_load32), 0x08000004, 0xE1A03000,
      0xE2890004, bl(stub_load32), 0x08000004, 0xE28CC004, b(stub_jump_thumb)}},
    {"ldmia r1!, {}", {0xC900}, {0xE1A09004, 0xE3C99003, 0xE2890000, 0xE1A04000, 0xE59D0438}},

    {"mov r0, #1; b .", {0x2001, 0xE7FE},
     {0xE3B03001, 0xE28CC003, 0xE28CC003, BUDGET_TEST(stub_branch_timeout_thumb), 0xEAFFFFF5, 0x08000002}},
    {"beq .", {0xD0FE},
     {0xE28CC003, 0x1A000009, BUDGET_TEST(stub_branch_timeout_thumb), 0xEAFFFFF4, 0x08000000}},
    {"bl .+4", {0xF000, 0xF800},
     {0xE3A00005, 0xE3800302, 0xE58D0438, 0xE28CC006, BUDGET_TEST(stub_branch_timeout_thumb), 0xEA000002,
      0x08000004}},
    {"the second half of bl alone", {0xF881},
     {0xE3A00003, 0xE3800302, 0xE59D1438, 0xE58D0438, 0xE1A00001, 0xE2800002, 0xE2800C01, 0xE28CC003,
      b(stub_jump_thumb)}},
    {"swi 5", {0xDF05},
     {bl(stub_swi_thumb), 0x08000002, 0xE28CC003, BUDGET_TEST(stub_branch_timeout_arm),
      bl(stub_unlinked_branch_arm), 8}},
};
// clang-format on

TEST_F(EmittedWords, ArmInstructions)
{
    for (const Example& example : ARM_AT_08000100)
        expect_words(InstructionSet::Arm, ROM + 0x100, example);
}

TEST_F(EmittedWords, ThumbInstructions)
{
    for (const Example& example : THUMB_AT_08000000)
        expect_words(InstructionSet::Thumb, ROM, example);
}

// A block's cycles are added to ip with one add for each byte of the sum, from the highest that is
// set downwards, because an add takes only an 8-bit immediate. A zero byte below the highest gets
// its add as well.
TEST_F(EmittedWords, ChargesFollowTheRegionAndSplitIntoBytes)
{
    // No host code is emitted for this word, as its row in the Arm table shows, so the charge
    // comes right after the first word of the return, however many of these precede it.
    constexpr u32 UNDEFINED = 0xE0510096;
    expect_words(InstructionSet::Arm, IWRAM,
                 {"256 at 1 cycle", std::vector<u32>(255, UNDEFINED), {0xE1A00008, 0xE28CCC01, 0xE28CC000}});
    // 99 and the added return make 100 * 3 = 300 = 0x12C: an add of 0x100, then one of 0x2C.
    expect_words(InstructionSet::Thumb, EWRAM,
                 {"100 at 3 cycles", std::vector<u32>(99, 0xDE00), {0xE59D0438, 0xE28CCC01, 0xE28CC02C}});
    // 4096 * 17 = 69632 = 0x11000: adds of 0x10000, 0x1000 and 0.
    expect_words(InstructionSet::Arm, 0x0C000000,
                 {"4096 at 17 cycles",
                  std::vector<u32>(4095, UNDEFINED),
                  {0xE1A00008, 0xE28CC801, 0xE28CCC10, 0xE28CC000}});
}

TEST_F(EmittedWords, TheGameTableGivesIdleExitsAndGates)
{
    // The branch at this address calls the idle stub where the same beq in the Thumb table has its
    // budget test. 0xEAFFFFFA is word 4 of the block and goes to word 4 + 2 - 6 = 0, its start.
    idle_branch_pc = ROM;
    expect_words(InstructionSet::Thumb, ROM,
                 {"beq .", {0xD0FE}, {0xE28CC003, 0x1A000002, bl(stub_idle_branch_thumb), ROM, 0xEAFFFFFA}});

    // A gate ends the block in front of it: the return that expect_words adds lies at IWRAM + 4
    // and is left out. The block charges its one cycle and jumps to 0x03000004 through the stub.
    gate_pc_list[0] = IWRAM + 4;
    gate_pc_count = 1;
    expect_words(
        InstructionSet::Arm, IWRAM,
        {"mov r0, r0", {0xE1A00000}, {0xE1A03003, 0xE3A00F01, 0xE3800403, 0xE28CC001, b(stub_jump_arm)}});
}

// Each pair is a value of up to 8 bits and the right rotation that puts it in place. 0x08000004 is
// 0x01 rotated by 30, which is 4, and 0x02 rotated by 6, which is 0x08000000.
TEST(SplitArmImmediate, GivesChunksFromTheLowBitsUpAndWrapsTheLast)
{
    using Chunks = std::vector<std::pair<u32, u32>>;
    // Zero still gives one chunk. In 0xF0000F07 a single 0x7F rotated by 4 covers both ends,
    // 0xF0000007, and comes first; in the two rows after it the ends stay separate chunks.
    const std::pair<u32, Chunks> EXAMPLES[] = {
        {0, {{0, 0}}},
        {0x08000004, {{0x01, 30}, {0x02, 6}}},
        {0x03007FF0, {{0xFF, 28}, {0x07, 20}, {0x03, 8}}},
        {0xFFFFFFFF, {{0xFF, 0}, {0xFF, 24}, {0xFF, 16}, {0xFF, 8}}},
        {0xF0000F07, {{0x7F, 4}, {0x0F, 24}}},
        {0xF0000F0F, {{0x0F, 0}, {0x0F, 24}, {0x0F, 4}}},
        {0xF000000E, {{0x0E, 0}, {0x0F, 4}}},
    };
    for (const auto& [value, expected] : EXAMPLES) {
        Chunks chunks;
        for (Immediate chunk : split_arm_immediate(value))
            chunks.emplace_back(chunk.value, chunk.rotation);
        EXPECT_EQ(chunks, expected) << std::hex << value;
    }
}

} // namespace
