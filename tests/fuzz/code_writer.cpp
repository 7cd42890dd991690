#include "tests/fuzz/code_writer.h"

void CodeWriter::put_halfword(u32 value)
{
    bytes.push_back(value);
    bytes.push_back(value >> 8);
}

void CodeWriter::put_word(u32 value)
{
    put_halfword(value);
    put_halfword(value >> 16);
}

void CodeWriter::put(u32 arm, u32 thumb)
{
    if (is_thumb())
        put_halfword(thumb);
    else
        put_word(arm);
}

void CodeWriter::align()
{
    if (here() % 4 != 0)
        put_halfword(0x46C0); // nop
}

void CodeWriter::load(u32 reg, u32 value)
{
    align();
    put(0xE59F0000 | reg << 12, 0x4800 | reg << 8); // ldr reg, [pc]
    put(0xEA000000, 0xE001);                        // b past the value
    put_word(value);
}

void CodeWriter::set_stack_pointer(u32 value)
{
    load(0, value);
    put(0xE1A0D000, 0x4685); // mov sp, r0
}

void CodeWriter::read(u32 size, u32 address)
{
    load(0, address);
    switch (size) {
    case 1: return put(0xE5D01000, 0x7801);  // ldrb r1, [r0]
    case 2: return put(0xE1D010B0, 0x8801);  // ldrh r1, [r0]
    default: return put(0xE5901000, 0x6801); // ldr r1, [r0]
    }
}

void CodeWriter::store_r1(u32 size)
{
    switch (size) {
    case 1: return put(0xE5C01000, 0x7001);  // strb r1, [r0]
    case 2: return put(0xE1C010B0, 0x8001);  // strh r1, [r0]
    default: return put(0xE5801000, 0x6001); // str r1, [r0]
    }
}

void CodeWriter::write(u32 size, u32 address, u32 value)
{
    load(0, address);
    load(1, value);
    store_r1(size);
}

void CodeWriter::jump(CodeAddress target)
{
    load(0, target.address | (target.set == InstructionSet::Thumb));
    put(0xE12FFF10, 0x4700); // bx r0
}

void CodeWriter::change_set()
{
    align();
    if (is_thumb()) {
        put_halfword(0x4778); // bx pc
        align();
    } else {
        put_word(0xE28F0001); // add r0, pc, #1
        put_word(0xE12FFF10); // bx r0
    }
    set = is_thumb() ? InstructionSet::Arm : InstructionSet::Thumb;
}

// Thumb's only long branch is BL.
void CodeWriter::branch(u32 target)
{
    const u32 distance = target - here() - 2 * instruction_size(set);
    put(0xEA000000 | bits(distance, 2, 24), 0xF000 | bits(distance, 12, 11));
    if (is_thumb())
        put_halfword(0xF800 | bits(distance, 1, 11));
}

void CodeWriter::call_bios(u32 call)
{
    put(0xEF000000 | call << 16, 0xDF00 | call);
}
