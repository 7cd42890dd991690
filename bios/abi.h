// What the BIOS and its callers agree on: the call numbers, their flags and the records they exchange.
// Names only, so host code may include it too.
#pragma once

#include "core/hardware.h"

enum class BiosCall : u8 {
    SoftReset = 0x00,
    RegisterRamReset = 0x01,
    Halt = 0x02,
    Stop = 0x03,
    IntrWait = 0x04,
    VBlankIntrWait = 0x05,
    Div = 0x06,
    DivArm = 0x07,
    Sqrt = 0x08,
    ArcTan = 0x09,
    ArcTan2 = 0x0A,
    CpuSet = 0x0B,
    CpuFastSet = 0x0C,
    GetBiosChecksum = 0x0D,
    BgAffineSet = 0x0E,
    ObjAffineSet = 0x0F,
    BitUnPack = 0x10,
    Lz77UnCompWram = 0x11,
    Lz77UnCompVram = 0x12,
    HuffUnComp = 0x13,
    RlUnCompWram = 0x14,
    RlUnCompVram = 0x15,
    Diff8bitUnFilterWram = 0x16,
    Diff8bitUnFilterVram = 0x17,
    Diff16bitUnFilter = 0x18,
    SoundBias = 0x19,
    MidiKey2Freq = 0x1F,
    MultiBoot = 0x25,
    HardReset = 0x26,
    CustomHalt = 0x27,
    SoundDriverVSyncOff = 0x28,
    SoundDriverVSyncOn = 0x29,
    SoundGetJumpList = 0x2A,
};

// The top of internal work RAM belongs to the BIOS. These are offsets in that memory.
constexpr u32 BIOS_RAM_START = 0x7E00;       // the stacks, and then:
constexpr u32 BIOS_RAM_IRQ_FLAGS = 0x7FF8;   // halfword: the handler adds the sources it served, for IntrWait
constexpr u32 BIOS_RAM_IRQ_HANDLER = 0x7FFC; // word: the address of the game's ARM handler

// What RegisterRamReset clears.
constexpr u32 RESET_EWRAM = 0x01;
constexpr u32 RESET_IWRAM = 0x02;
constexpr u32 RESET_PALETTE = 0x04;
constexpr u32 RESET_VRAM = 0x08;
constexpr u32 RESET_OAM = 0x10;
constexpr u32 RESET_SERIAL_REGISTERS = 0x20;
constexpr u32 RESET_SOUND_REGISTERS = 0x40;
constexpr u32 RESET_OTHER_REGISTERS = 0x80;

// Packed data opens with a word: its kind, the bits in a unit (for Huffman and filters) and its plain size.
enum class Packing : u8 { Lz77 = 1, Huffman = 2, RunLength = 3, Differences = 8 };

constexpr u32 packed_header(Packing kind, u32 size, u32 unit = 0)
{
    return size << 8 | u32(kind) << 4 | unit;
}

constexpr u32 unpacked_size(u32 header)
{
    return header >> 8;
}

// An LZ77 match is two bytes, high one first: its length less the minimum, then its distance less 1.
constexpr u32 LZ77_DISTANCE_BITS = 12;
constexpr u32 LZ77_MIN_LENGTH = 3;
constexpr u32 LZ77_MAX_LENGTH = 18;

// Scales and matrices have 8 fraction bits. An angle's full turn is 0x10000, of which the low byte is
// ignored.
struct AffineMatrix {
    s16 pa, pb, pc, pd;
};

struct ObjAffineSource {
    s16 scale_x, scale_y;
    u16 angle;
    u16 padding = 0;
};

struct BgAffineSource {
    s32 map_x, map_y;       // the point of the map, with 8 fraction bits,
    s16 screen_x, screen_y; // that is to appear at this pixel
    s16 scale_x, scale_y;
    u16 angle;
    u16 padding = 0;
};

// Laid out like a background's registers from PA on.
struct BgAffineDest {
    AffineMatrix matrix;
    s32 x, y;
};

struct BitUnPackInfo {
    u16 source_bytes;
    u8 source_width; // 1, 2, 4 or 8 bits
    u8 dest_width;   // 1, 2, 4, 8, 16 or 32 bits
    u32 offset;      // added to every unit but 0
};

constexpr u32 UNPACK_OFFSET_ZEROS = 0x80000000; // in `offset`: added to 0 too

// The head of a sample, as MidiKey2Freq reads it.
struct WaveData {
    u16 type, status;
    u32 frequency; // the rate at which the sample would sound key 180
};

constexpr u32 SOUND_JUMP_LIST_LENGTH = 36;
