// The routines that compiled code calls of its own accord, in place of libgcc and the C library.
#include "bios/console.h"

#include <cstddef>

namespace {

struct Division {
    u32 quotient, remainder;
};

// The run-time ABI returns the quotient in r0 and the remainder in r1.
u64 in_register_pair(Division division)
{
    return u64(division.remainder) << 32 | division.quotient;
}

// BIOS call Div.
Division divide_signed(s32 dividend, s32 divisor)
{
    register u32 r0 asm("r0") = dividend;
    register u32 r1 asm("r1") = divisor;
    asm("svc 0x060000" : "+r"(r0), "+r"(r1) : : "r3");
    return {r0, r1};
}

// Half the dividend is a positive signed number, and gives all of the quotient but its last bit.
Division divide_unsigned(u32 dividend, u32 divisor)
{
    const u32 quotient = s32(divisor) < 0 ? 0 : 2 * divide_signed(dividend / 2, divisor).quotient;
    const u32 remainder = dividend - quotient * divisor;
    if (remainder >= divisor)
        return {quotient + 1, remainder - divisor};
    return {quotient, remainder};
}

constexpr bool whole_words(u32 addresses_and_size)
{
    return addresses_and_size % 4 == 0;
}

template <class Unit>
void copy_upwards(void* dest, const void* source, std::size_t size)
{
    for (std::size_t i = 0; i < size / sizeof(Unit); i++)
        static_cast<Unit*>(dest)[i] = static_cast<const Unit*>(source)[i];
}

template <class Unit>
void fill(void* dest, Unit value, std::size_t size)
{
    for (std::size_t i = 0; i < size / sizeof(Unit); i++)
        static_cast<Unit*>(dest)[i] = value;
}

} // namespace

extern "C" {

u64 __aeabi_idivmod(s32 dividend, s32 divisor)
{
    return in_register_pair(divide_signed(dividend, divisor));
}

u64 __aeabi_uidivmod(u32 dividend, u32 divisor)
{
    return in_register_pair(divide_unsigned(dividend, divisor));
}

s32 __aeabi_idiv(s32 dividend, s32 divisor)
{
    return divide_signed(dividend, divisor).quotient;
}

u32 __aeabi_uidiv(u32 dividend, u32 divisor)
{
    return divide_unsigned(dividend, divisor).quotient;
}

// Thumb code asks for these; as ARM code they need no help themselves.
u64 __aeabi_lmul(u64 a, u64 b)
{
    return a * b;
}

u64 __aeabi_llsl(u64 value, int shift)
{
    return value << shift;
}

u64 __aeabi_llsr(u64 value, int shift)
{
    return value >> shift;
}

s64 __aeabi_lasr(s64 value, int shift)
{
    return value >> shift;
}

void* memcpy(void* dest, const void* source, std::size_t size)
{
    if (whole_words(address_of(dest) | address_of(source) | size))
        copy_upwards<u32>(dest, source, size);
    else
        copy_upwards<u8>(dest, source, size);
    return dest;
}

void* memmove(void* dest, const void* source, std::size_t size)
{
    if (dest < source)
        return memcpy(dest, source, size);
    while (size--)
        static_cast<u8*>(dest)[size] = static_cast<const u8*>(source)[size];
    return dest;
}

void* memset(void* dest, int value, std::size_t size)
{
    if (whole_words(address_of(dest) | size))
        fill<u32>(dest, u8(value) * 0x01010101u, size);
    else
        fill<u8>(dest, value, size);
    return dest;
}

std::size_t strlen(const char* text)
{
    std::size_t length = 0;
    while (text[length])
        length++;
    return length;
}

} // extern "C"
