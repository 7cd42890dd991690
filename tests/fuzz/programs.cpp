/*
 * Writes random Game Boy Advance programs and wraps them into cartridge images. random_program
 * first picks the address the code will run at, because Body works with absolute addresses, then
 * adds steps and closes them into a loop; wallpaper_program instead doubles a short pattern until
 * it fills a work RAM. Both end in cartridge_for, which puts start-up code, an interrupt handler
 * and noise around the body. The caller also gets entries, the addresses at which the guest can be
 * set going again. Random choices come from the Dice passed in, so the order of the rolls decides
 * the program.
 */
#include "tests/fuzz/programs.h"

#include "core/cartridge.h"
#include "cpu/arm_insn.h"
#include "cpu/thumb_insn.h"
#include "tests/fuzz/code_writer.h"
#include "tests/fuzz/hardware_steps.h"
#include "tests/fuzz/values.h"

namespace {

constexpr u32 ROM = region_start(REGION_ROM);
constexpr u32 EWRAM = region_start(REGION_EWRAM);
constexpr u32 IWRAM = region_start(REGION_IWRAM);
// The last word of internal work RAM, 0x03007FFC, from which the BIOS takes the address of the
// interrupt handler.
constexpr u32 IRQ_HOOK = IWRAM + IWRAM_SIZE - 4;

// A cartridge is its start-up code, an interrupt handler, the body that loops, and noise to serve as data.
constexpr u32 HANDLER_OFFSET = 0x200;
constexpr u32 BODY_OFFSET = 0x300;
constexpr u32 NOISE_SIZE = 2 * KB;

constexpr u32 BIOS_CALL_COUNT = 0x2B;

// Branches stay close, and jumps are rare.
u32 random_arm_instruction(Dice& dice)
{
    while (true) {
        u32 word = dice.word();
        if (!dice.one_in(4))
            word = (word & 0x0FFFFFFF) | u32(Condition::Always) << 28;
        // Multiplies, swaps, halfword and status transfers all hide among the data-processing encodings.
        if (dice.one_in(4))
            word = (word & ~0x0E000000) | dice.pick({0x90, 0x01000000});

        const ArmInsn insn{0, word};
        // The offset becomes -6 to 17 words, counted from 8 bytes past the branch, so the target
        // lies between 16 bytes before it and 76 after.
        if (insn.form() == ArmForm::Branch)
            return (word & 0xFF000000) | bits(dice.below(24) - 6, 0, 24);
        if (!insn.may_leave_block() || dice.one_in(16))
            return word;
    }
}

u32 random_thumb_instruction(Dice& dice)
{
    while (true) {
        const u32 word = dice.word() >> 16;
        // Seven in eight get an offset of -6 to 17 halfwords, of which u8 keeps the low byte: -6
        // is stored as 0xFA. The rest go on to the test below.
        if (ThumbInsn{0, word}.form() == ThumbForm::ConditionalBranch && !dice.one_in(8))
            return (word & 0xFF00) | u8(dice.below(24) - 6);
        if (!thumb_flow(0, word, 0).ends || dice.one_in(16))
            return word;
    }
}

void put_random_instruction(Dice& dice, CodeWriter& code)
{
    const u32 word = code.is_thumb() ? random_thumb_instruction(dice) : random_arm_instruction(dice);
    code.put(word, word);
}

// The loop of a program, written for the address `home`.
class Body {
public:
    Body(Dice& dice, u32 home, InstructionSet set) : dice(dice), home(home) { code.set = set; }

    void add_step(Theme theme);
    void close_loop();

    CodeWriter code;
    std::vector<CodeAddress> entries;

private:
    // This may point up to 63 bytes past what has been written so far, into code still to come.
    u32 own_address() { return home + dice.below(code.here() + 64); }
    u32 operand() { return dice.one_in(6) ? own_address() : hostile_word(dice); }

    void run_instructions();
    void aim_register();
    void call_bios();
    void rewrite_itself();
    void add_processor_step();

    Dice& dice;
    const u32 home;
};

void Body::run_instructions()
{
    for (u32 count = dice.between(1, 12); count > 0; --count)
        put_random_instruction(dice, code);
}

void Body::aim_register()
{
    const u32 value = operand();
    if (dice.one_in(6))
        code.set_stack_pointer(value);
    else
        code.load(dice.below(code.is_thumb() ? 8 : 15), value);
}

void Body::call_bios()
{
    // An earlier step may have aimed the stack pointer anywhere, and BIOS calls need a working
    // stack.
    code.set_stack_pointer(IRQ_HOOK - 0x100);
    for (u32 reg = 0; reg < 4; ++reg)
        code.load(reg, dice.one_in(2) ? dice.magnitude(8) : operand());
    code.call_bios(dice.below(BIOS_CALL_COUNT));
}

// Writing back what is there throws the translation away as surely, and leaves the program in working order.
void Body::rewrite_itself()
{
    const u32 size = dice.pick({1, 2, 4});
    // Negating a power of two gives the mask that aligns to it: with size 4, 0x03000007 becomes
    // 0x03000004.
    const u32 address = own_address() & -size;
    if (dice.one_in(4))
        return start_dma(dice, code, dice.one_in(2) ? address : hostile_address(dice), address);
    code.read(size, address);
    if (dice.one_in(4))
        code.load(1, random_arm_instruction(dice));
    code.store_r1(size);
}

void Body::add_processor_step()
{
    switch (dice.below(16)) {
    case 0: return call_bios();
    case 1: return rewrite_itself();
    case 2: return code.change_set();
    case 3 ... 8: return aim_register();
    default: return run_instructions();
    }
}

void Body::add_step(Theme theme)
{
    // Noted before the step is written, with the set in force at that point, since change_set can
    // switch it from one step to the next.
    entries.push_back({home + code.here(), code.set});
    if (dice.one_in(5))
        theme = dice.pick({Theme::Instructions, Theme::Registers, Theme::Backup});

    switch (theme) {
    case Theme::Instructions: return add_processor_step();
    case Theme::Registers: return add_register_step(dice, code);
    case Theme::Backup: return add_cartridge_step(dice, code);
    }
}

// There must be an entry by now; random_program adds at least one step first. A plain branch
// cannot change the instruction set, so where the sets differ the loop is closed by a jump.
void Body::close_loop()
{
    const CodeAddress start = dice.one_in(4) ? dice.pick(entries) : entries.front();
    if (start.set == code.set && dice.one_in(2))
        code.branch(start.address - home);
    else
        code.jump(start);
}

void append_handler(Dice& dice, CodeWriter& code)
{
    // Besides filling up with zeros, this would cut off start-up code longer than 0x200 bytes.
    code.bytes.resize(HANDLER_OFFSET);
    // Writing ones to IF acknowledges interrupts. A random word can leave some pending, so that
    // the handler is soon entered again.
    code.write(2, region_start(REGION_IO) + REG_IF, dice.one_in(8) ? dice.word() : ~0u);
    for (u32 count = dice.one_in(4) ? dice.below(8) : 0; count > 0; --count)
        put_random_instruction(dice, code);
    code.put(0xE12FFF1E, 0); // bx lr
}

// The start-up code copies `size` bytes from the body to its home, gives the registers their first values and
// goes there.
Bytes cartridge_for(Dice& dice, const Bytes& body, CodeAddress home)
{
    CodeWriter code;
    if (cache_kind_of(home.address) == CACHE_RAM)
        copy_by_dma(code, ROM + BODY_OFFSET, home.address, body.size());
    // This follows the copy because a body that fills internal work RAM, as a wallpaper can,
    // covers the hook as well.
    code.write(4, IRQ_HOOK, ROM + HANDLER_OFFSET);
    for (u32 reg = 1; reg < 15; ++reg)
        code.load(reg, dice.one_in(4) ? home.address + dice.below(body.size()) : hostile_word(dice));
    code.jump(home);
    append_handler(dice, code);

    Bytes& bytes = code.bytes;
    const Bytes data = noise(dice, NOISE_SIZE);
    bytes.resize(BODY_OFFSET);
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// In the cartridge, or in a work RAM: often so that the body lies across the end of a page or a mirror.
u32 choose_home(Dice& dice)
{
    // A multiple of 4 keeps the home aligned for both sets. With a magnitude of 3 the body starts
    // 12 bytes before the edge, and its fourth ARM instruction lies beyond it.
    const u32 short_of_it = 4 * dice.magnitude(8);
    return dice.pick({ROM + BODY_OFFSET, ROM + BODY_OFFSET, ROM + 2 * ROM_MAX_SIZE + BODY_OFFSET, IWRAM,
                      IWRAM, EWRAM, EWRAM + GUEST_PAGE_SIZE - short_of_it, EWRAM + EWRAM_SIZE - short_of_it,
                      IWRAM - short_of_it, IWRAM + 5 * IWRAM_SIZE + short_of_it});
}

} // namespace

Program random_program(Dice& dice, Theme theme, InstructionSet set)
{
    const u32 home = choose_home(dice);
    Body body(dice, home, set);
    for (u32 steps = 1 + dice.magnitude(8); steps > 0; --steps)
        body.add_step(theme);
    body.close_loop();
    // The start uses `set`, not body.code.set, which a step may have changed by now.
    return {cartridge_for(dice, body.code.bytes, {home, set}), body.entries};
}

Program wallpaper_program(Dice& dice, InstructionSet set)
{
    CodeWriter pattern;
    pattern.set = set;
    // Powers of two only, so that doubling ends exactly at the size of the RAM: four ARM
    // instructions, 16 bytes, reach 32 KB after 11 doublings.
    for (u32 count = dice.pick({1, 2, 4}); count > 0; --count)
        put_random_instruction(dice, pattern);

    const bool is_internal = !dice.one_in(4);
    const CodeAddress home{is_internal ? IWRAM : EWRAM, set};
    Bytes paper = pattern.bytes;
    while (paper.size() < (is_internal ? IWRAM_SIZE : EWRAM_SIZE)) {
        // A vector must not be given a range of itself to insert, hence the copy.
        const Bytes half = paper;
        paper.insert(paper.end(), half.begin(), half.end());
    }
    return {cartridge_for(dice, paper, home), {home}};
}
