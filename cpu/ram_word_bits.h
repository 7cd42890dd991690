// A bit for each word of both work RAMs, by its offset among them: what a word is to the recompiler. Tags
// are the same in every mirror, and so are these.
#pragma once

#include "core/memory.h"
#include "cpu/bit_runs.h"

#include <array>

// The offset of an address of either work RAM among the bytes of both, EWRAM's first.
constexpr u32 ram_offset(u32 address)
{
    return work_ram_offset(address) + (region_of(address) == REGION_IWRAM ? EWRAM_SIZE : 0);
}

class RamWordBits {
public:
    // The words in a group, which are passed over together where none of them is set.
    static constexpr u32 GROUP_BYTES = 32 * 4;

    bool test(u32 address) const
    {
        const u32 word = ram_offset(address) / 4;
        return bits[word / 32] >> word % 32 & 1;
    }

    bool none_in_group(u32 address) const { return bits[ram_offset(address) / GROUP_BYTES] == 0; }

    void set(u32 address, bool value) { set_bit_run(bits.data(), ram_offset(address) / 4, 1, value); }

    // Sets the bits of the words from `start` up to `end`, which lie in one work RAM.
    void set_all(u32 start, u32 end)
    {
        const u32 first = ram_offset(start) / 4;
        set_bit_run(bits.data(), first, ram_offset(end - 1) / 4 + 1 - first, true);
    }

    void clear() { bits.fill(0); }

private:
    std::array<u32, (EWRAM_SIZE + IWRAM_SIZE) / GROUP_BYTES> bits{};
};
