// A small assembler for the host code that both translators write. It owns every host encoding.
#pragma once

#include "core/types.h"

#include <array>
#include <bit>
#include <cstdint>

// R3 to R8 hold guest registers and IP the cycle counter. R9 keeps its value across stub calls; the others
// are scratch.
enum HostReg : u32 { R0, R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, FP, IP, SP, LR, PC };

// Guest and host are both ARM processors, so these three serve to decode the one and to encode the other.
enum class AluOp : u32 { And, Eor, Sub, Rsb, Add, Adc, Sbc, Rsc, Tst, Teq, Cmp, Cmn, Orr, Mov, Bic, Mvn };
enum class Shift : u32 { Lsl, Lsr, Asr, Ror };
enum class Condition : u32 { Eq, Ne, Cs, Cc, Mi, Pl, Vs, Vc, Hi, Ls, Ge, Lt, Gt, Le, Always, Never };

enum class Flags : u32 { Keep, Set };

constexpr bool is_test(AluOp op)
{
    return op >= AluOp::Tst && op <= AluOp::Cmn;
}

constexpr bool is_move(AluOp op)
{
    return op == AluOp::Mov || op == AluOp::Mvn;
}

constexpr Condition opposite(Condition condition)
{
    return Condition(u32(condition) ^ 1);
}

// Eight bits, rotated right by an even number of places.
struct Immediate {
    u32 value = 0;
    u32 rotation = 0;

    // The word that it stands for.
    constexpr u32 word() const { return std::rotr(value, int(rotation)); }
};

constexpr Immediate words(u32 count)
{
    return {count, 30};
}

// One to four immediates whose OR, and whose sum, is a constant.
struct SplitConstant {
    std::array<Immediate, 4> chunks;
    u32 count = 0;

    const Immediate* begin() const { return chunks.data(); }
    const Immediate* end() const { return chunks.data() + count; }
};

SplitConstant split_arm_immediate(u32 value);

// The second operand of a data-processing instruction.
struct Operand {
    Operand(Immediate immediate) : field(1 << 25 | immediate.rotation / 2 << 8 | immediate.value) {}
    Operand(HostReg m) : field(m) {}
    Operand(HostReg m, Shift shift, u32 amount) : field(amount << 7 | u32(shift) << 5 | m) {}
    Operand(HostReg m, Shift shift, HostReg s) : field(s << 8 | u32(shift) << 5 | 1 << 4 | m) {}

    u32 field;
};

struct MultiplyMode {
    bool is_signed = false; // the long forms only
    bool accumulate = false;
    Flags flags = Flags::Keep;
};

using Stub = void (*)();

// The loads and stores of one value at the address in a register, as the processor encodes them.
enum class Transfer : u32 {
    LoadWord = 0x05900000,
    StoreWord = 0x05800000,
    LoadByte = 0x05D00000,
    StoreByte = 0x05C00000,
    LoadHalfword = 0x01D000B0,
    StoreHalfword = 0x01C000B0,
    LoadSignedByte = 0x01D000D0,
    LoadSignedHalfword = 0x01D000F0,
};

class Assembler {
public:
    explicit Assembler(u32* start) : cursor(start) {}

    u32* here() const { return cursor; }
    void data_word(u32 word) { *cursor++ = word; }

    // A test has no `d` and always sets the flags; a move has no `n`.
    void alu(AluOp op, HostReg d, HostReg n, Operand operand, Flags flags = Flags::Keep,
             Condition condition = Condition::Always);
    void add(HostReg d, HostReg n, Operand operand) { alu(AluOp::Add, d, n, operand); }
    void sub(HostReg d, HostReg n, Operand operand) { alu(AluOp::Sub, d, n, operand); }
    void bic(HostReg d, HostReg n, Operand operand) { alu(AluOp::Bic, d, n, operand); }
    void orr(HostReg d, HostReg n, Operand operand) { alu(AluOp::Orr, d, n, operand); }
    void mov(HostReg d, Operand operand) { alu(AluOp::Mov, d, R0, operand); }
    void load_constant(HostReg d, u32 value);
    // Loads a word of the host's memory, whose address the code holds.
    void load_word_at(HostReg d, const u32* word);

    void multiply(MultiplyMode mode, HostReg d, HostReg m, HostReg s, HostReg addend = R0);
    void multiply_long(MultiplyMode mode, HostReg low, HostReg high, HostReg m, HostReg s);

    void ldr(HostReg d, HostReg base, u32 offset);
    // LDR d, [base, index] with a shifted index register.
    void ldr(HostReg d, HostReg base, Operand index);
    void str(HostReg d, HostReg base, u32 offset);
    void mrs(HostReg d);
    void transfer(Transfer form, HostReg d, HostReg base);
    void ubfx(HostReg d, HostReg n, u32 lowest_bit, u32 width);
    void clz(HostReg d, HostReg m);

    void b(Stub stub);
    void bl(Stub stub, Condition condition = Condition::Always);

    // A branch whose destination is not known yet: `land` points it at the next word to be written.
    u32* forward_branch(Condition condition);
    void land(u32* branch) const;

    // Turns a word written earlier into a branch to `destination`.
    static void link(u32* word, const u32* destination);

private:
    static constexpr u32 OP_MULTIPLY = 0x00000090;
    static constexpr u32 OP_MULTIPLY_LONG = 0x00800090;
    static constexpr u32 OP_MRS = 0x010F0000;
    static constexpr u32 OP_REGISTER_OFFSET = 0x02000000;
    static constexpr u32 OP_UBFX = 0x07E00050;
    static constexpr u32 OP_CLZ = 0x016F0F10;
    static constexpr u32 OP_B = 0x0A000000;
    static constexpr u32 OP_BL = 0x0B000000;
    static constexpr u32 BRANCH_OFFSET = 0x00FFFFFF;

    static constexpr u32 with_condition(Condition condition, u32 encoding)
    {
        return u32(condition) << 28 | encoding;
    }

    // A branch counts words from the processor's program counter, which is two words ahead of it.
    template <class Destination>
    static u32 branch_offset(const u32* branch, Destination* destination)
    {
        return (uintptr_t(destination) - uintptr_t(branch + 2)) / sizeof(u32) & BRANCH_OFFSET;
    }

    static constexpr u32 mode_bits(MultiplyMode mode)
    {
        return mode.is_signed << 22 | mode.accumulate << 21 | u32(mode.flags) << 20;
    }

    void instruction(u32 encoding);

    u32* cursor;
};

// The encoders are inline: the translators call them for every host instruction that they write.

inline void Assembler::instruction(u32 encoding)
{
    data_word(with_condition(Condition::Always, encoding));
}

inline void Assembler::alu(AluOp op, HostReg d, HostReg n, Operand operand, Flags flags, Condition condition)
{
    if (is_test(op)) {
        d = R0;
        flags = Flags::Set;
    }
    if (is_move(op))
        n = R0;
    data_word(
        with_condition(condition, u32(op) << 21 | u32(flags) << 20 | n << 16 | d << 12 | operand.field));
}

inline void Assembler::multiply(MultiplyMode mode, HostReg d, HostReg m, HostReg s, HostReg addend)
{
    instruction(OP_MULTIPLY | mode_bits(mode) | d << 16 | addend << 12 | s << 8 | m);
}

inline void Assembler::multiply_long(MultiplyMode mode, HostReg low, HostReg high, HostReg m, HostReg s)
{
    instruction(OP_MULTIPLY_LONG | mode_bits(mode) | high << 16 | low << 12 | s << 8 | m);
}

inline void Assembler::ldr(HostReg d, HostReg base, u32 offset)
{
    instruction(u32(Transfer::LoadWord) | base << 16 | d << 12 | offset);
}

inline void Assembler::ldr(HostReg d, HostReg base, Operand index)
{
    instruction(u32(Transfer::LoadWord) | OP_REGISTER_OFFSET | base << 16 | d << 12 | index.field);
}

inline void Assembler::str(HostReg d, HostReg base, u32 offset)
{
    instruction(u32(Transfer::StoreWord) | base << 16 | d << 12 | offset);
}

inline void Assembler::mrs(HostReg d)
{
    instruction(OP_MRS | d << 12);
}

inline void Assembler::transfer(Transfer form, HostReg d, HostReg base)
{
    instruction(u32(form) | base << 16 | d << 12);
}

inline void Assembler::ubfx(HostReg d, HostReg n, u32 lowest_bit, u32 width)
{
    instruction(OP_UBFX | (width - 1) << 16 | d << 12 | lowest_bit << 7 | n);
}

inline void Assembler::clz(HostReg d, HostReg m)
{
    instruction(OP_CLZ | d << 12 | m);
}

inline u32* Assembler::forward_branch(Condition condition)
{
    u32* const branch = cursor;
    data_word(with_condition(condition, OP_B));
    return branch;
}

inline void Assembler::land(u32* branch) const
{
    *branch |= branch_offset(branch, cursor);
}

inline void Assembler::link(u32* word, const u32* destination)
{
    *word = with_condition(Condition::Always, OP_B | branch_offset(word, destination));
}
