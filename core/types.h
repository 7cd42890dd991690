// The integer types and bit helpers that the whole emulator, and our guest code, are written in.
#pragma once

using u8 = __UINT8_TYPE__;
using u16 = __UINT16_TYPE__;
using u32 = __UINT32_TYPE__;
using u64 = __UINT64_TYPE__;
using s8 = __INT8_TYPE__;
using s16 = __INT16_TYPE__;
using s32 = __INT32_TYPE__;
using s64 = __INT64_TYPE__;

constexpr u32 KB = 1024;
constexpr u32 MB = 1024 * KB;

constexpr bool bit(u32 value, unsigned position)
{
    return (value >> position) & 1;
}

// The `width` bits of `value` that start at bit `low`.
constexpr u32 bits(u32 value, unsigned low, unsigned width)
{
    return (value >> low) & (~0u >> (32 - width));
}

// A field of several bits is named by its mask.
[[gnu::always_inline]] constexpr u32 get_field(u32 value, u32 mask)
{
    return (value & mask) >> __builtin_ctz(mask);
}

[[gnu::always_inline]] constexpr u32 make_field(u32 mask, u32 value)
{
    return (value << __builtin_ctz(mask)) & mask;
}

// The low `width` bits of `value`, read as a two's complement number.
constexpr s32 sign_extend(u32 value, unsigned width)
{
    return s32(value << (32 - width)) >> (32 - width);
}

// Guest memory is kept in byte arrays and the host is little-endian like the guest, so an aligned halfword
// or word is reached in place, through these types.
using aliased_u16 [[gnu::may_alias]] = u16;
using aliased_u32 [[gnu::may_alias]] = u32;

inline aliased_u16& halfword_at(u8* bytes)
{
    return *reinterpret_cast<aliased_u16*>(bytes);
}

inline u16 halfword_at(const u8* bytes)
{
    return *reinterpret_cast<const aliased_u16*>(bytes);
}

inline aliased_u32& word_at(u8* bytes)
{
    return *reinterpret_cast<aliased_u32*>(bytes);
}

inline u32 word_at(const u8* bytes)
{
    return *reinterpret_cast<const aliased_u32*>(bytes);
}

// The same for code that is written once for every width.
template <class Unit>
inline Unit load_unit(const u8* bytes)
{
    Unit value;
    __builtin_memcpy(&value, __builtin_assume_aligned(bytes, sizeof value), sizeof value);
    return value;
}

template <class Unit>
inline void store_unit(u8* bytes, Unit value)
{
    __builtin_memcpy(__builtin_assume_aligned(bytes, sizeof value), &value, sizeof value);
}
