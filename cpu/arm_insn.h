// A guest ARM instruction: its form and its fields, by name.
#pragma once

#include "cpu/assembler.h"
#include "cpu/block_scan.h"

// The processor never takes the undefined-instruction exception: an undefined encoding counts as the nearest
// defined form, or does nothing.
enum class ArmForm {
    DataProcessing,
    Multiply,
    LongMultiply,
    StatusRead,
    StatusWrite,
    BranchExchange,
    Swap,
    HalfwordTransfer,
    SingleTransfer,
    BlockTransfer,
    Branch,
    SoftwareInterrupt,
    Coprocessor,
    Undefined,
};

struct ArmInsn {
    u32 address;
    u32 word;

    ArmForm form() const;
    Flow flow() const;
    bool may_leave_block() const;
    bool writes_flags() const;

    // What r15 reads as: the pipeline is two instructions ahead, and three by an instruction's second cycle.
    u32 pc() const { return address + 8; }
    u32 late_pc() const { return address + 12; }

    Condition condition() const { return Condition(bits(word, 28, 4)); }
    u32 rn() const { return bits(word, 16, 4); }
    u32 rd() const { return bits(word, 12, 4); }
    u32 rs() const { return bits(word, 8, 4); }
    u32 rm() const { return bits(word, 0, 4); }

    // Data processing and status transfers.
    AluOp alu_op() const { return AluOp(bits(word, 21, 4)); }
    Flags flags() const { return Flags(bit(word, 20)); }
    bool has_immediate() const { return bit(word, 25); }
    Immediate immediate() const { return {bits(word, 0, 8), 2 * bits(word, 8, 4)}; }
    bool shifts_by_register() const { return bit(word, 4); }
    Shift shift() const { return Shift(bits(word, 5, 2)); }
    u32 shift_amount() const { return bits(word, 7, 5); }
    bool uses_spsr() const { return bit(word, 22); }
    u32 status_fields() const { return bits(word, 16, 4); }

    // A multiply has its result, or the high word of it, where others have Rn.
    MultiplyMode multiply_mode() const { return {bit(word, 22), bit(word, 21), flags()}; }
    u32 rd_high() const { return rn(); }
    u32 rd_low() const { return rd(); }

    // Transfers.
    bool is_pre_indexed() const { return bit(word, 24); }
    bool goes_up() const { return bit(word, 23); }
    bool is_byte() const { return bit(word, 22); }
    bool writes_back() const { return bit(word, 21); }
    bool is_load() const { return bit(word, 20); }
    bool has_register_offset() const { return bit(word, 25); }
    u32 offset12() const { return bits(word, 0, 12); }
    bool has_offset8() const { return bit(word, 22); }
    u32 offset8() const { return bits(word, 8, 4) << 4 | bits(word, 0, 4); }
    bool is_signed() const { return bit(word, 6); }
    bool is_halfword() const { return bit(word, 5); }
    bool has_s_bit() const { return bit(word, 22); }
    u32 register_list() const { return bits(word, 0, 16); }

    bool links() const { return bit(word, 24); }
    CodeAddress branch_target() const { return {pc() + 4 * sign_extend(word, 24), InstructionSet::Arm}; }
    u32 bios_call() const { return bits(word, 16, 8); }
};
