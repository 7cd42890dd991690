// The console as guest code sees it: its memories and I/O registers at their addresses.
#pragma once

#include "core/hardware.h"

template <class T>
inline T* memory_at(u32 region, u32 offset = 0)
{
    return reinterpret_cast<T*>(region_start(region) + offset);
}

inline u32 address_of(const volatile void* pointer)
{
    return reinterpret_cast<u32>(pointer);
}

inline volatile u8& io8(u32 offset)
{
    return *memory_at<volatile u8>(REGION_IO, offset);
}

inline volatile u16& io16(u32 offset)
{
    return *memory_at<volatile u16>(REGION_IO, offset);
}

inline volatile u32& io32(u32 offset)
{
    return *memory_at<volatile u32>(REGION_IO, offset);
}
