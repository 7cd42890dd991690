// Writes guest code that runs wherever it is put, with the same calls for ARM and for Thumb.
#pragma once

#include "cpu/code_address.h"
#include "tests/support/files.h"

class CodeWriter {
public:
    Bytes bytes;
    InstructionSet set = InstructionSet::Arm;

    u32 here() const { return bytes.size(); }
    bool is_thumb() const { return set == InstructionSet::Thumb; }

    // One instruction, of which the current set's form is taken.
    void put(u32 arm, u32 thumb);

    // Only r0 to r7 in Thumb code.
    void load(u32 reg, u32 value);
    void set_stack_pointer(u32 value);

    // These go through r0 and r1.
    void read(u32 size, u32 address);
    void write(u32 size, u32 address, u32 value);
    void store_r1(u32 size);
    void jump(CodeAddress target);
    void change_set();

    // To an offset in `bytes`, from any distance.
    void branch(u32 target);

    void call_bios(u32 call);

private:
    void put_halfword(u32 value);
    void put_word(u32 value);
    void align();
};
