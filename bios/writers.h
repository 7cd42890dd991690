// Where unpacked data goes. Video memory takes no single bytes, so the formats are written against these.
#pragma once

#include "bios/console.h"

template <class Unit>
class DirectWriter {
public:
    explicit DirectWriter(void* dest) : next(static_cast<Unit*>(dest)) {}

    void put(u32 unit) { *next++ = unit; }
    u32 recall(u32 distance) const { return *(next - distance); }

private:
    volatile Unit* next;
};

// Takes bytes and stores halfwords.
class PairingWriter {
public:
    explicit PairingWriter(void* dest) : next(static_cast<u8*>(dest)) {}

    ~PairingWriter()
    {
        if (holding())
            put(*next);
    }

    void put(u32 byte)
    {
        if (holding())
            *reinterpret_cast<volatile u16*>(next - 1) = byte << 8 | last;
        last = byte;
        next++;
    }

    u32 recall(u32 distance) const { return distance == 1 ? last : *(next - distance); }

private:
    bool holding() const { return address_of(next) & 1; }

    volatile u8* next;
    u8 last = 0;
};

// Takes fields of a few bits, lowest first, and stores whole words.
class FieldWriter {
public:
    FieldWriter(void* dest, u32 width) : next(static_cast<u32*>(dest)), width(width) {}

    void put(u32 field)
    {
        word |= field << filled;
        filled += width;
        if (filled >= 32) {
            *next++ = word;
            word = filled = 0;
        }
    }

    u32 address() const { return address_of(next); }

private:
    volatile u32* next;
    u32 width;
    u32 word = 0;
    u32 filled = 0;
};
