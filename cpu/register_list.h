// The registers of a block transfer, lowest first.
#pragma once

#include "core/types.h"

#include <array>

// Holds a transfer's registers both as the mask and as a packed list: mask 0x4003 gives 0, 1 and
// 14, so `bytes()` is 12.
class RegisterList {
public:
    explicit RegisterList(u32 mask) : mask(mask)
    {
        for (u32 guest = 0; guest < registers.size(); ++guest) {
            if (contains(guest))
                registers[count++] = guest;
        }
    }

    u32 size() const { return count; }
    u32 bytes() const { return 4 * count; }
    u32 operator[](u32 index) const { return registers[index]; }
    bool contains(u32 guest) const { return bit(mask, guest); }
    // The count is checked first, because an empty list leaves `registers[0]` unset.
    bool starts_with(u32 guest) const { return count != 0 && registers[0] == guest; }

private:
    u32 mask;
    u32 count = 0;
    std::array<u8, 16> registers;
};
